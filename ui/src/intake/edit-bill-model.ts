// The fields of the bill-edit screen, their checks, and the order input they make.
import type { CatalogueSnapshot } from "../orders/catalogue-records";
import { parseRupees, rupeeInputText } from "../shell/format/money";
import type { OrderDetail, OrderInput } from "../orders/records";

export interface EditLine {
  garmentId: string;
  serviceId: string;
  label: string;
  quantityText: string;
  priceText: string;
}

export interface EditFields {
  name: string;
  phone: string;
  lines: EditLine[];
  discountText: string;
}

// The members of the order detail this screen reads.
export interface EditableOrder {
  orderId: string;
  orderNumber: string;
  status: string;
  customerName: string;
  customerPhone: string;
  totalMinor: number;
  paidMinor: number;
  manualDiscountMinor: number;
  lines: Array<{
    garmentId: string;
    serviceId: string;
    garment: string;
    service: string;
    quantity: number;
    unitPriceMinor: number;
  }>;
  pieces: Array<{ matched?: boolean; packingMatched?: boolean; collectionMatched?: boolean }>;
}

export const asEditableOrder = (order: OrderDetail) => order as unknown as EditableOrder;

const lineLabel = (garment: string, service: string) => `${garment} · ${service}`;

export function initialEditFields(order: EditableOrder): EditFields {
  return {
    name: order.customerName,
    phone: order.customerPhone,
    lines: order.lines.map((line) => ({
      garmentId: line.garmentId,
      serviceId: line.serviceId,
      label: lineLabel(line.garment, line.service),
      quantityText: String(line.quantity),
      priceText: rupeeInputText(line.unitPriceMinor),
    })),
    discountText: order.manualDiscountMinor > 0 ? rupeeInputText(order.manualDiscountMinor) : "",
  };
}

// Once a piece was matched at packing or collection, the lines may no longer change.
export const itemsLocked = (order: EditableOrder) =>
  order.pieces.some((piece) => piece.matched || piece.packingMatched || piece.collectionMatched);

function parseQuantity(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d{1,3}$/.test(trimmed)) return null;
  const quantity = Number(trimmed);
  return quantity >= 1 && quantity <= 200 ? quantity : null;
}

// The input to quote and save, or the first thing wrong with the fields. Every line carries its
// price as an override, so the bill keeps the prices it was made with.
export function checkEditFields(fields: EditFields): { input: OrderInput } | { message: string } {
  if (fields.name.trim() === "") return { message: "Enter the customer name." };
  const discount = parseRupees(fields.discountText);
  if (discount === null) {
    return { message: "Enter the extra discount in rupees, for example 50 or 50.50." };
  }
  const items = [];
  for (const line of fields.lines) {
    const quantity = parseQuantity(line.quantityText);
    if (quantity === null) {
      return { message: `Quantity for ${line.label} must be a whole number from 1 to 200.` };
    }
    const price = line.priceText.trim() === "" ? null : parseRupees(line.priceText);
    if (price === null) return { message: `Enter a price for ${line.label}.` };
    items.push({
      garmentId: line.garmentId,
      serviceId: line.serviceId,
      quantity,
      unitPriceOverrideMinor: price,
    });
  }
  return {
    input: {
      customer: { name: fields.name.trim(), phone: fields.phone.trim() },
      items,
      manualDiscountMinor: discount,
    },
  };
}

function pricedRate(catalogue: CatalogueSnapshot, garmentId: string, serviceId: string) {
  return catalogue.rates.find(
    (rate) =>
      rate.garmentId === garmentId &&
      rate.serviceId === serviceId &&
      rate.configured &&
      rate.available &&
      rate.priceMinor !== null,
  );
}

// Active garments with at least one priced rate of an active service.
export function editGarmentChoices(catalogue: CatalogueSnapshot) {
  return catalogue.garments.filter(
    (garment) => garment.active && editServiceChoices(catalogue, garment.id).length > 0,
  );
}

export function editServiceChoices(catalogue: CatalogueSnapshot, garmentId: string) {
  return catalogue.services.filter(
    (service) => service.active && pricedRate(catalogue, garmentId, service.id) !== undefined,
  );
}

// A pair already on the bill gets one more piece; a new pair comes in at the rate-card price.
export function addEditLine(
  lines: EditLine[],
  catalogue: CatalogueSnapshot,
  garmentId: string,
  serviceId: string,
): EditLine[] {
  const at = lines.findIndex(
    (line) => line.garmentId === garmentId && line.serviceId === serviceId,
  );
  if (at >= 0) {
    const quantity = Number.parseInt(lines[at].quantityText.trim(), 10);
    const next = (Number.isNaN(quantity) ? 0 : quantity) + 1;
    return lines.map((line, i) => (i === at ? { ...line, quantityText: String(next) } : line));
  }
  const garment = catalogue.garments.find((item) => item.id === garmentId);
  const service = catalogue.services.find((item) => item.id === serviceId);
  const rate = pricedRate(catalogue, garmentId, serviceId);
  if (!garment || !service || !rate || rate.priceMinor === null) return lines;
  return [
    ...lines,
    {
      garmentId,
      serviceId,
      label: lineLabel(garment.nameEn, service.name),
      quantityText: "1",
      priceText: rupeeInputText(rate.priceMinor),
    },
  ];
}

export function reasonValid(reason: string): boolean {
  const length = [...reason.trim()].length;
  return length >= 3 && length <= 200;
}
