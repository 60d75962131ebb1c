import { describe, expect, it } from "vitest";
import {
  calculateBatch,
  cellKey,
  draftFromCatalogue,
  priceText,
  type RateCardDraft,
} from "./rate-card-draft";
import type { CatalogueSnapshot } from "../orders/catalogue-records";

const catalogue: CatalogueSnapshot = {
  garments: [
    {
      id: "g-shirt",
      key: "shirt",
      nameEn: "Shirt",
      nameMr: "",
      category: "c",
      imageKey: "shirt-only",
      billingUnit: "piece",
      active: 1,
    },
    {
      id: "g-shoes",
      key: "shoes",
      nameEn: "Shoes",
      nameMr: "",
      category: "c",
      imageKey: "g-shoes",
      billingUnit: "pair",
      active: 1,
    },
    {
      id: "g-old",
      key: "old",
      nameEn: "Old coat",
      nameMr: "",
      category: "c",
      imageKey: "coat",
      billingUnit: "piece",
      active: 0,
    },
  ],
  services: [
    { id: "svc-iron", key: "iron", name: "Iron", active: 1 },
    { id: "svc-wash", key: "wash", name: "Wash", active: 1 },
  ],
  rates: [
    {
      garmentId: "g-shirt",
      serviceId: "svc-iron",
      priceMinor: 1250,
      configured: 1,
      available: 1,
      version: 1,
    },
    {
      garmentId: "g-shirt",
      serviceId: "svc-wash",
      priceMinor: 3000,
      configured: 1,
      available: 0,
      version: 1,
    },
    {
      garmentId: "g-shoes",
      serviceId: "svc-wash",
      priceMinor: 15000,
      configured: 1,
      available: 1,
      version: 1,
    },
  ],
};

function edited(change: (draft: RateCardDraft) => void) {
  const draft = draftFromCatalogue(catalogue);
  change(draft);
  return calculateBatch(catalogue, draft);
}

describe("the rate-card draft", () => {
  it("holds active rows and sold prices only", () => {
    const draft = draftFromCatalogue(catalogue);
    expect(draft.garments.map((g) => [g.id, g.picture, g.pair])).toEqual([
      ["g-shirt", "shirt-only", false],
      ["g-shoes", null, true],
    ]);
    expect(draft.prices).toEqual({ "g-shirt|svc-iron": "12.50", "g-shoes|svc-wash": "150" });
    expect(priceText(15000)).toBe("150");
    expect(calculateBatch(catalogue, draft)).toMatchObject({ count: 0, problem: null });
  });

  it.each([
    ["150", 15000],
    ["12.5", 1250],
    ["0", 0],
    ["", null],
  ])("sends a typed %j as %j", (text, priceMinor) => {
    const batch = edited((d) => (d.prices[cellKey("g-shirt", "svc-wash")] = text));
    expect(batch.changes.prices).toEqual(
      priceMinor === null ? [] : [{ garmentId: "g-shirt", serviceId: "svc-wash", priceMinor }],
    );
  });

  it("sends an emptied sold price as null and the same price not at all", () => {
    expect(edited((d) => (d.prices["g-shirt|svc-iron"] = " ")).changes.prices).toEqual([
      { garmentId: "g-shirt", serviceId: "svc-iron", priceMinor: null },
    ]);
    expect(edited((d) => (d.prices["g-shirt|svc-iron"] = "12.50")).count).toBe(0);
  });

  it.each(["12.505", "1,500", "ten"])("refuses %j with the garment and service", (text) => {
    const batch = edited((d) => (d.prices["g-shirt|svc-wash"] = text));
    expect(batch.problem).toBe("Check the price of Shirt for Wash: type it like 150 or 12.50.");
  });

  it("never sends a blocked cell", () => {
    expect(edited((d) => (d.prices["g-shoes|svc-iron"] = "50")).count).toBe(0);
  });

  it("sends a removal as id and removed only, even after a rename", () => {
    const batch = edited((d) => {
      d.garments[0].name = "Formal shirt";
      d.garments[0].removed = true;
    });
    expect(batch.changes.garments).toEqual([{ id: "g-shirt", removed: true }]);
    expect(batch.changes.prices).toEqual([]);
  });

  it("collapses names, sends pictures, and names the first problem", () => {
    expect(
      edited((d) => {
        d.garments[0].name = "  Silk   saree ";
        d.garments[1].picture = "shoes";
        d.garments[0].picture = null;
      }).changes.garments,
    ).toEqual([
      { id: "g-shirt", name: "Silk saree", picture: "" },
      { id: "g-shoes", picture: "shoes" },
    ]);
    expect(edited((d) => (d.garments[1].name = "shirt")).problem).toBe(
      "Two garments are called shirt.",
    );
    expect(edited((d) => d.garments.forEach((g) => (g.removed = true))).problem).toBe(
      "Keep at least one garment.",
    );
    expect(edited((d) => (d.services[0].name = " ")).problem).toBe("Give every service a name.");
  });

  it("sends new rows by their references, with their prices", () => {
    const batch = edited((d) => {
      d.garments.push({
        id: "new:1",
        name: "Scarf",
        picture: null,
        pair: false,
        isNew: true,
        removed: false,
      });
      d.services.push({ id: "new:2", key: "", name: "Steam", isNew: true, removed: false });
      d.garments.push({
        id: "new:3",
        name: "Gone",
        picture: null,
        pair: false,
        isNew: true,
        removed: true,
      });
      d.prices["new:1|new:2"] = "45";
      d.prices["g-shoes|new:2"] = "20";
    });
    expect(batch.changes.newGarments).toEqual([{ ref: "new:1", name: "Scarf" }]);
    expect(batch.changes.newServices).toEqual([{ ref: "new:2", name: "Steam" }]);
    // A new service has no key, so a pair-billed garment is not blocked for it.
    expect(batch.changes.prices).toEqual([
      { garmentId: "g-shoes", serviceId: "new:2", priceMinor: 2000 },
      { garmentId: "new:1", serviceId: "new:2", priceMinor: 4500 },
    ]);
    expect(batch.count).toBe(4);
  });
});
