import { describe, expect, it } from "vitest";
import type { CatalogueSnapshot } from "../orders/catalogue-records";
import { customerSearchText, pickCustomer, typeCustomerField } from "./customer-lookup-model";
import {
  addEditLine,
  checkEditFields,
  editGarmentChoices,
  editServiceChoices,
  type EditFields,
} from "./edit-bill-model";
import { isOrderable, pickerSections, pickerTiles, rateLabel } from "./garment-picker-model";
import {
  EMPTY_CUSTOMER,
  addPiece,
  draftHasContent,
  draftInProgress,
  emptyDraft,
  lineKey,
  orderInputOf,
  quoteSignature,
  setDiscountText,
  setLinePrice,
  setQuantity,
} from "./order-draft";
import { quickDiscountMinor, saveBlockReason } from "./order-summary-model";
import type { Quote } from "../orders/records";
import { saveRefusalText } from "./use-order-flows";

const garment = (id: string, billingUnit = "piece", active = 1) => ({
  id,
  key: id,
  nameEn: id.toUpperCase(),
  nameMr: id,
  category: "",
  imageKey: "",
  billingUnit,
  active,
});
const service = (id: string, key: string, active = 1) => ({ id, key, name: key, active });
const rate = (garmentId: string, serviceId: string, priceMinor: number | null, flags = 1) => ({
  garmentId,
  serviceId,
  priceMinor,
  configured: flags,
  available: flags,
  version: 1,
});

// A shirt with both services, shoes (per pair) with both priced, a sari with no price at all.
const CATALOGUE: CatalogueSnapshot = {
  garments: [
    garment("shirt"),
    garment("shoes", "pair"),
    garment("sari"),
    garment("old", "piece", 0),
  ],
  services: [service("dc", "dry_clean"), service("ir", "iron")],
  rates: [
    rate("shirt", "dc", 4000),
    rate("shirt", "ir", 1000),
    rate("shoes", "dc", 9000),
    rate("shoes", "ir", 2000),
    rate("sari", "dc", 5000, 0),
    rate("old", "dc", 100),
  ],
};

const QUOTE: Quote = {
  lines: [],
  subtotalMinor: 0,
  discountPercentBp: 0,
  discountMinor: 0,
  manualDiscountMinor: 0,
  totalMinor: 0,
  pieceCount: 0,
  promisedAt: "",
  catalogueVersion: "",
};

describe("the garment picker", () => {
  it("offers a pair only with a live rate, and no ironing of what is billed per pair", () => {
    const [shirt, shoes] = CATALOGUE.garments;
    const [dc, ir] = CATALOGUE.services;
    expect(isOrderable(shirt, ir, CATALOGUE.rates[1])).toBe(true);
    expect(isOrderable(shoes, ir, CATALOGUE.rates[3])).toBe(false);
    expect(isOrderable(shoes, service("w", "wash_iron"), rate("shoes", "w", 1))).toBe(false);
    expect(isOrderable(shoes, dc, CATALOGUE.rates[2])).toBe(true);
    expect(isOrderable(shirt, dc, undefined)).toBe(false);
    expect(isOrderable(shirt, dc, rate("shirt", "dc", 1, 0))).toBe(false);
  });

  it("greys an unpriced garment under All and leaves it out of a section", () => {
    const chips = (section: string | null) =>
      pickerTiles(CATALOGUE, section).map((tile) => [
        tile.garment.id,
        tile.chips.map((chip) => chip.service.id),
        tile.unpriced,
      ]);
    expect(chips(null)).toEqual([
      ["shirt", ["dc", "ir"], false],
      ["shoes", ["dc"], false],
      ["sari", [], true],
    ]);
    expect(chips("ir")).toEqual([["shirt", ["ir"], false]]);
    expect(pickerSections(CATALOGUE).map((section) => section.id)).toEqual(["dc", "ir"]);
  });

  it("labels rates in rupees, per pair where billed so", () => {
    expect([rateLabel(4000, "piece"), rateLabel(1250, "piece"), rateLabel(8005, "pair")]).toEqual([
      "₹40",
      "₹12.50",
      "₹80.05/pair",
    ]);
  });
});

describe("the order draft", () => {
  it("sends lines in the order first added, with overrides only where the price differs", () => {
    let draft = emptyDraft();
    draft = {
      ...draft,
      customer: { ...EMPTY_CUSTOMER, name: " Ravi ", phone: "98", address: "  " },
    };
    draft = addPiece(addPiece(addPiece(draft, lineKey("b", "x")), lineKey("a", "y")), "b|x");
    draft = setLinePrice(draft, "a|y", 2500, 3000);
    draft = setLinePrice(draft, "b|x", 1000, 1000);
    expect(orderInputOf(setDiscountText(draft, "50.5"))).toEqual({
      customer: { name: " Ravi ", phone: "98" },
      items: [
        { garmentId: "b", serviceId: "x", quantity: 2 },
        { garmentId: "a", serviceId: "y", quantity: 1, unitPriceOverrideMinor: 2500 },
      ],
      manualDiscountMinor: 5050,
    });
    // Setting the list price back removes the override; a quantity of 0 or a fraction removes
    // the line with its price.
    expect(orderInputOf(setLinePrice(draft, "a|y", 3000, 3000)).items[1]).toEqual({
      garmentId: "a",
      serviceId: "y",
      quantity: 1,
    });
    for (const quantity of [0, -1, 1.5]) {
      const cleared = setQuantity(draft, "a|y", quantity);
      expect([quantity, Object.keys(cleared.quantities), cleared.priceOverrides]).toEqual([
        quantity,
        ["b|x"],
        {},
      ]);
    }
  });

  it("marks the order in progress for a line or a customer field that is not blank", () => {
    const withCustomer = (fields: Partial<typeof EMPTY_CUSTOMER>) => ({
      ...emptyDraft(),
      customer: { ...EMPTY_CUSTOMER, ...fields },
    });
    // [draft, in progress (the navigation mark), has content ("Clear order")]
    const cases: [string, ReturnType<typeof emptyDraft>, boolean, boolean][] = [
      ["empty", emptyDraft(), false, false],
      ["a line", addPiece(emptyDraft(), lineKey("a", "y")), true, true],
      ["a name", withCustomer({ name: "Ravi" }), true, true],
      ["a phone", withCustomer({ phone: "98" }), true, true],
      ["an address only", withCustomer({ address: "12 Hill Road" }), true, false],
      ["a blank name", withCustomer({ name: "  " }), false, true],
      ["a blank phone", withCustomer({ phone: " " }), false, true],
      ["a blank address", withCustomer({ address: "\t" }), false, false],
      ["a removed line", setQuantity(addPiece(emptyDraft(), "a|y"), "a|y", 0), false, false],
    ];
    for (const [label, draft, inProgress, content] of cases) {
      expect([label, draftInProgress(draft), draftHasContent(draft)]).toEqual([
        label,
        inProgress,
        content,
      ]);
    }
  });

  it("counts an unreadable discount as none and asks no new quote for the same amount", () => {
    const draft = { ...addPiece(emptyDraft(), "a|b"), customer: { ...EMPTY_CUSTOMER, name: "R" } };
    for (const text of ["50.505", "abc", "0"]) {
      expect(orderInputOf(setDiscountText(draft, text)).manualDiscountMinor).toBeUndefined();
    }
    const fifty = setDiscountText(draft, "50");
    expect(quoteSignature(setDiscountText(fifty, "50.00"), "a")).toBe(quoteSignature(fifty, "a"));
    expect(quoteSignature(fifty, "a")).not.toBe(quoteSignature(fifty, "b"));
  });

  it("renews the request key with the discount until a save was tried", () => {
    const draft = emptyDraft();
    expect(setDiscountText(draft, "5").requestKey).not.toBe(draft.requestKey);
    const tried = { ...draft, saveAttempted: true };
    expect(setDiscountText(tried, "5").requestKey).toBe(draft.requestKey);
    expect(emptyDraft().requestKey).not.toBe(draft.requestKey);
  });

  it("caps the quick discount at what the automatic discount leaves", () => {
    expect(quickDiscountMinor(123450, 10, 123450)).toBe(12345);
    expect(quickDiscountMinor(123450, 10, 123450 - 120000)).toBe(3450);
    expect(quickDiscountMinor(15, 10, 100)).toBe(2);
  });

  it("says why the order cannot be saved yet", () => {
    const named = { ...emptyDraft(), customer: { ...EMPTY_CUSTOMER, name: "Ravi" } };
    const lined = addPiece(named, "a|b");
    const cases: [ReturnType<typeof emptyDraft>, string][] = [
      [
        addPiece({ ...named, customer: { ...EMPTY_CUSTOMER, name: "  " } }, "a|b"),
        "Enter the customer name",
      ],
      [named, "Add at least one garment"],
      [lined, "Working out the price…"],
      [
        { ...lined, quoteFailure: "No." },
        "The price could not be worked out. See the message above.",
      ],
      [{ ...lined, quote: QUOTE }, ""],
    ];
    for (const [draft, reason] of cases) expect(saveBlockReason(draft)).toBe(reason);
  });

  it("turns a save refusal into the line the counter shows", () => {
    expect(
      saveRefusalText(new Error("Request key was already used for a different order draft.")),
    ).toBe(
      "This order may already be saved. Check Orders / Pickup for the bill before saving again.",
    );
    const refreshed =
      "Rates or the promised time changed. Review the refreshed quote before saving.";
    expect(saveRefusalText(new Error(refreshed))).toBe(refreshed);
    for (const message of ["Database is busy.", "Database is busy"]) {
      expect(saveRefusalText(new Error(message))).toBe(
        "Order save did not complete: Database is busy. The same request key will be retained if you retry.",
      );
    }
  });
});

describe("the customer lookup", () => {
  it("searches three characters of phone, else two of name, and nothing for a picked customer", () => {
    const search = (name: string, phone: string, customerId?: string) =>
      customerSearchText({ ...EMPTY_CUSTOMER, name, phone, customerId });
    expect(search("R", "98")).toBe("");
    expect(search("Ravi", " 987 ")).toBe("987");
    expect(search(" Ra ", "")).toBe("Ra");
    expect(search("Ravi", "9876543210", "c-1")).toBe("");
  });

  it("locks a saved address until the name or phone is typed again", () => {
    const picked = pickCustomer({ id: "c-1", name: "Ravi", phone: "98", address: "Pune" });
    expect(picked).toEqual({
      name: "Ravi",
      phone: "98",
      address: "Pune",
      customerId: "c-1",
      addressLocked: true,
    });
    expect(typeCustomerField(picked, "phone", "981")).toEqual({
      name: "Ravi",
      phone: "981",
      address: "",
      addressLocked: false,
    });
    expect(pickCustomer({ id: "c-2", name: "A", phone: "1", address: null }).addressLocked).toBe(
      false,
    );
    const typed = { ...EMPTY_CUSTOMER, address: "Nashik" };
    expect(typeCustomerField(typed, "name", "A").address).toBe("Nashik");
  });
});

describe("the bill edit", () => {
  const fields = (
    over: Partial<EditFields["lines"][number]> = {},
    rest: Partial<EditFields> = {},
  ) =>
    ({
      name: "Ravi",
      phone: "98",
      discountText: "",
      lines: [
        {
          garmentId: "shirt",
          serviceId: "dc",
          label: "Shirt · DC",
          quantityText: "2",
          priceText: "40.00",
          ...over,
        },
      ],
      ...rest,
    }) as EditFields;
  const outcome = (edit: EditFields) => {
    const checked = checkEditFields(edit);
    return "message" in checked ? checked.message : checked.input;
  };

  it("checks the fields in order and prices every line", () => {
    const quantity = "Quantity for Shirt · DC must be a whole number from 1 to 200.";
    const cases: [EditFields, unknown][] = [
      [fields({}, { name: " ", discountText: "x" }), "Enter the customer name."],
      [
        fields({ quantityText: "0" }, { discountText: "5.555" }),
        "Enter the extra discount in rupees, for example 50 or 50.50.",
      ],
      [fields({ quantityText: "1.5" }), quantity],
      [fields({ quantityText: "0" }), quantity],
      [fields({ quantityText: "201" }), quantity],
      [fields({ quantityText: "1000" }), quantity],
      [fields({ priceText: " " }), "Enter a price for Shirt · DC."],
      [fields({ priceText: "4,0" }), "Enter a price for Shirt · DC."],
      [
        fields({ quantityText: " 12 ", priceText: "0" }, { name: " Ravi ", phone: " 98 " }),
        {
          customer: { name: "Ravi", phone: "98" },
          items: [{ garmentId: "shirt", serviceId: "dc", quantity: 12, unitPriceOverrideMinor: 0 }],
          manualDiscountMinor: 0,
        },
      ],
    ];
    for (const [edit, expected] of cases) expect(outcome(edit)).toEqual(expected);
  });

  it("adds one to a pair on the bill and a new pair at the rate-card price", () => {
    const lines = fields({ quantityText: "3" }).lines;
    expect(addEditLine(lines, CATALOGUE, "shirt", "dc")[0].quantityText).toBe("4");
    expect(
      addEditLine(fields({ quantityText: "x" }).lines, CATALOGUE, "shirt", "dc")[0].quantityText,
    ).toBe("1");
    expect(addEditLine(lines, CATALOGUE, "shoes", "ir")[1]).toEqual({
      garmentId: "shoes",
      serviceId: "ir",
      label: "SHOES · iron",
      quantityText: "1",
      priceText: "20.00",
    });
  });

  it("offers priced pairs, ironing of pairs included", () => {
    expect(editGarmentChoices(CATALOGUE).map((item) => item.id)).toEqual(["shirt", "shoes"]);
    expect(editServiceChoices(CATALOGUE, "shoes").map((item) => item.id)).toEqual(["dc", "ir"]);
    expect(editServiceChoices(CATALOGUE, "sari")).toEqual([]);
  });
});
