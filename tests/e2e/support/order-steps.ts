// Orders saved through the real core, as the order screen saves them: the quote asked for first,
// then the save with that reviewed quote. The session is the bridge's, so someone must be signed in.
import { randomUUID } from "node:crypto";
import { invoke, type RunningBridge } from "./counter-bridge";

interface CatalogueRate {
  garmentId: string;
  serviceId: string;
  available: number;
}

export interface SavedOrder {
  orderId: string;
  orderNumber: string;
  printJobs: Array<{ id: string; kind: string; state: string }>;
}

async function ok<T>(bridge: RunningBridge, command: string, args: Record<string, unknown>) {
  const reply = await invoke(bridge, command, args);
  if (reply.err !== undefined) throw new Error(`${command}: ${reply.err}`);
  return reply.ok as T;
}

// An order of `quantity` pieces of the catalogue's first garment and service on offer, with an
// advance when one is given.
export async function saveOrder(
  bridge: RunningBridge,
  customer: { name: string; phone: string },
  quantity = 1,
  payment?: { amountMinor: number; method: string; reference?: string },
): Promise<SavedOrder> {
  const catalogue = await ok<{ rates: CatalogueRate[] }>(bridge, "counter_get_catalogue", {});
  const { garmentId, serviceId } = catalogue.rates.find((rate) => rate.available)!;
  const input = { customer, items: [{ garmentId, serviceId, quantity }] };
  const quote = await ok<unknown>(bridge, "counter_quote_order", { input });
  return ok<SavedOrder>(bridge, "counter_save_order", {
    input: { ...input, payment, reviewedQuote: quote, idempotencyKey: randomUUID() },
  });
}
