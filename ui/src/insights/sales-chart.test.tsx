// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { useTestRoot } from "../test-support/dom";
import { StatusBadge } from "./order-cells";
import { NO_SALES_TEXT, SalesChart } from "./sales-chart";
import { seriesPoint } from "./test-points";

const { host, render } = useTestRoot();

describe("StatusBadge", () => {
  it.each([
    ["collected", "Collected", "good"],
    ["cancelled", "Cancelled", "bad"],
    ["washing", "Not collected", "warn"],
    ["ready", "Not collected", "warn"],
  ])("shows %s as %s in the tone %s", (status, text, tone) => {
    render(<StatusBadge status={status} />);
    const badge = host().querySelector("[data-slot=status-badge]")!;
    expect(badge.textContent).toBe(text);
    expect(badge.getAttribute("data-tone")).toBe(tone);
  });
});

describe("SalesChart", () => {
  it.each([
    ["no points", []],
    ["nothing above zero", [seriesPoint("2025-03-01", 0, 100, 400)]],
  ])("shows the empty note and no chart for %s", (_, points) => {
    render(<SalesChart points={points} bucket="day" title="Daily sales" />);
    expect(host().textContent).toBe(NO_SALES_TEXT);
    expect(host().querySelector("svg")).toBeNull();
  });

  it("draws a refund-heavy bucket on the base line but tells its negative amount", () => {
    const points = [
      seriesPoint("2025-03-04", 40_000, 30_000),
      seriesPoint("2025-03-05", 0, 0, 5_000),
    ];
    render(<SalesChart points={points} bucket="day" title="Daily sales" />);
    const titles = [...host().querySelectorAll("rect title")].map((title) => title.textContent);
    expect(titles).toEqual([
      "4 Mar: billed ₹400.00, collected ₹300.00",
      "5 Mar: billed ₹0.00, collected -₹50.00",
    ]);
    const dots = [...host().querySelectorAll("circle")].map((dot) => dot.getAttribute("cy"));
    expect(dots).toEqual([String(16 + 210 * (1 - 30_000 / 50_000)), "226"]);
    const rows = [...host().querySelectorAll("tbody tr")].map((row) => row.textContent);
    expect(rows).toEqual(["4 Mar1₹400.00₹300.00", "5 Mar1₹0.00-₹50.00"]);
    expect(host().querySelector("caption")!.textContent).toBe("Daily sales");
    expect(host().querySelector("figcaption")!.textContent).toBe("BilledCollected");
  });

  it("labels the axis with the short bucket texts of the labelled points", () => {
    const points = Array.from({ length: 9 }, (_, hour) =>
      seriesPoint(`2025-03-05T${String(hour + 8).padStart(2, "0")}:00`, 100 * (hour + 1)),
    );
    render(<SalesChart points={points} bucket="hour" title="Hourly sales" />);
    const ticks = [...host().querySelectorAll("text")]
      .filter((text) => text.getAttribute("y") === "248")
      .map((text) => text.textContent);
    expect(ticks).toEqual(["8 am", "10 am", "12 pm", "2 pm", "4 pm"]);
    expect(host().querySelector("svg")!.getAttribute("aria-label")).toMatch(
      /^Hourly sales\. Billed ₹45\.00 and collected ₹0\.00 over 9 hours\. Highest billing ₹9\.00 on 5 Mar, 4 pm\.$/,
    );
  });
});
