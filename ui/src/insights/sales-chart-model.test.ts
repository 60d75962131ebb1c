import { describe, expect, it } from "vitest";
import {
  BASE_Y,
  chartGeometry,
  chartSummary,
  compactInr,
  gridValues,
  highestValue,
  labelledIndexes,
  scaleTop,
} from "./sales-chart-model";
import { seriesPoint } from "./test-points";

describe("highestValue", () => {
  it.each([
    ["no points", [], 0],
    ["only zeros", [seriesPoint("2025-03-01", 0)], 0],
    ["negative billing and refunds above payments", [seriesPoint("2025-03-01", -500, 100, 900)], 0],
    ["collected above billed", [seriesPoint("2025-03-01", 300, 800, 100)], 700],
    [
      "billed above collected",
      [seriesPoint("2025-03-01", 900, 800), seriesPoint("2025-03-02", 5)],
      900,
    ],
  ] as const)("%s gives %d", (_, points, highest) => {
    expect(highestValue(points)).toBe(highest);
  });
});

describe("scaleTop", () => {
  it.each([
    [1, 1],
    [7, 10],
    [100, 100],
    [101, 200],
    [200, 200],
    [201, 500],
    [350_000, 500_000],
    [500_001, 1_000_000],
    [1_000, 1_000],
    [999_999_999_999, 1_000_000_000_000],
  ])("fits %d under %d", (highest, top) => {
    expect(scaleTop(highest)).toBe(top);
  });
});

describe("chartGeometry", () => {
  it("draws a single point in the middle of the plot with the widest bar", () => {
    const geometry = chartGeometry(1, 1000);
    expect(geometry.centreX(0)).toBe(384);
    expect(geometry.barWidth).toBe(44);
  });

  it("narrows bars to 62 % of their slot when many points share the plot", () => {
    const geometry = chartGeometry(64, 1000);
    expect(geometry.slotWidth).toBe(10);
    expect(geometry.barWidth).toBeCloseTo(6.2);
    expect(geometry.centreX(63)).toBe(64 + 635);
  });

  it("places the top at the plot's top and zero or less on the base line", () => {
    const geometry = chartGeometry(3, 1000);
    expect([geometry.y(1000), geometry.y(500), geometry.y(0), geometry.y(-300)]).toEqual([
      16,
      121,
      BASE_Y,
      BASE_Y,
    ]);
  });
});

describe("the grid", () => {
  it("runs at zero, half the top and the top, labelled in compact rupees", () => {
    const values = gridValues(scaleTop(3_500_000));
    expect(values).toEqual([0, 2_500_000, 5_000_000]);
    expect(values.map(compactInr)).toEqual(["₹0", "₹25K", "₹50K"]);
    expect(compactInr(25_000_000)).toBe("₹2.5L");
  });
});

describe("labelledIndexes", () => {
  it.each([
    [1, [0]],
    [8, [0, 1, 2, 3, 4, 5, 6, 7]],
    [9, [0, 2, 4, 6, 8]],
    [14, [0, 2, 4, 6, 8, 10, 12]],
    [30, [0, 4, 8, 12, 16, 20, 24, 28]],
  ])("labels %d points at %j", (count, indexes) => {
    expect(labelledIndexes(count)).toEqual(indexes);
  });
});

describe("chartSummary", () => {
  it("totals billed and net collected money, negatives included, and names the first highest", () => {
    const points = [
      seriesPoint("2025-03-04", 10_000, 5_000),
      seriesPoint("2025-03-05", 30_000, 1_000, 4_000),
      seriesPoint("2025-03-06", 30_000, 20_000),
    ];
    expect(chartSummary("Sales for the last 3 days", points, "day")).toBe(
      "Sales for the last 3 days. Billed ₹700.00 and collected ₹220.00 over 3 days. " +
        "Highest billing ₹300.00 on 5 Mar.",
    );
  });

  it("names hours and months by their bucket", () => {
    expect(chartSummary("Hourly sales", [seriesPoint("2025-03-05T15:00", 100)], "hour")).toContain(
      "over 1 hours. Highest billing ₹1.00 on 5 Mar, 3 pm.",
    );
    expect(chartSummary("Monthly sales", [seriesPoint("2024-12", 100)], "month")).toContain(
      "over 1 months. Highest billing ₹1.00 on Dec 2024.",
    );
  });
});
