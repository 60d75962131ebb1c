// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { OrderDetail } from "./records";
import { CounterProviders } from "../app/CounterApp";
import { MessageLines } from "../app/MessageLines";
import { useNavigation } from "../shell/navigation-context";
import { PageContent } from "../shell/PageContent";
import { useSession } from "../shell/session";
import { counterDispatchPrintJobs, counterRetryPrintJob } from "./print-commands";
import type { PrintJobRecord } from "./print-records";
import { useSavedOrderPrints } from "./use-saved-order-prints";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

vi.mock(
  "../shell/commands",
  async () => (await import("../test-support/signed-in")).signedInShellCommands,
);
vi.mock("../orders/catalogue-commands", () => ({
  counterGetCatalogue: vi.fn(async () => ({ garments: [], services: [], rates: [] })),
}));
vi.mock("./print-commands", () => ({
  counterListPrintJobs: vi.fn(async () => []),
  counterDispatchPrintJobs: vi.fn(),
  counterRetryPrintJob: vi.fn(async () => null),
}));

function job(kind: "bill" | "tags", state: PrintJobRecord["state"]): PrintJobRecord {
  return {
    id: `j-${kind}`,
    kind,
    state,
    printerId: null,
    osJobId: null,
    lastError: null,
    orderId: "o-9",
    orderNumber: "B-9",
  };
}

const ORDER: OrderDetail = {
  orderId: "o-9",
  orderNumber: "B-9",
  promisedAt: "2025-01-05T12:30:00+00:00",
  pieces: [],
  printJobs: [job("bill", "pending"), job("tags", "pending")],
};

type Probe = { nav: ReturnType<typeof useNavigation>; send: (order: OrderDetail) => Promise<void> };

function SignedInPage() {
  return useSession().account ? (
    <>
      <MessageLines />
      <PageContent />
    </>
  ) : null;
}

// The real providers and the signed-in page and message lines, with a probe standing in for the
// order screen.
async function signedInCounter() {
  let probe!: Probe;
  function Probe() {
    probe = { nav: useNavigation(), send: useSavedOrderPrints() };
    return null;
  }
  const container = document.createElement("div");
  document.body.replaceChildren(container);
  await act(async () =>
    createRoot(container).render(
      <CounterProviders>
        <Probe />
        <SignedInPage />
      </CounterProviders>,
    ),
  );
  const press = async (name: string) => {
    const button = [...container.querySelectorAll("button")].find((b) => b.textContent === name);
    if (!button) throw new Error(`no button ${name} in: ${container.textContent}`);
    await act(async () => button.click());
  };
  return { probe: () => probe, text: () => container.textContent ?? "", press };
}

beforeEach(() => vi.clearAllMocks());

describe("after an order is saved", () => {
  it("opens its print progress at once and shows what dispatch answers", async () => {
    let answer!: (jobs: PrintJobRecord[]) => void;
    vi.mocked(counterDispatchPrintJobs).mockReturnValue(new Promise((done) => (answer = done)));
    const counter = await signedInCounter();

    let sent!: Promise<void>;
    await act(async () => {
      sent = counter.probe().send(ORDER);
    });
    expect(counter.probe().nav.page).toBe("prints");
    expect(counterDispatchPrintJobs).toHaveBeenCalledWith("o-9");
    // Until dispatch answers, the order's own jobs stand waiting.
    expect(counter.text()).toContain("B-9 · Print progress");
    expect(counter.text()).toContain("Canon customer billWaiting to print");
    expect(counter.text()).toContain("Resume tags");

    await act(async () => {
      answer([job("bill", "submitted"), job("tags", "uncertain")]);
      await sent;
    });
    expect(counter.text()).toContain(
      "Order B-9 saved. Current bill and tag queue states are shown below.",
    );
    expect(counter.text()).toContain("Canon customer billSent to printer");
    expect(counter.text()).toContain("TSC garment tagsCheck the printer");

    // An uncertain job is printed again only after its review and an explicit confirmation.
    await counter.press("Review uncertain tags job");
    expect(counter.text()).toContain("Some tags may already be printed.");
    expect(counterRetryPrintJob).not.toHaveBeenCalled();
    await counter.press("Cancel");
    expect(counter.text()).not.toContain("Some tags may already be printed.");
    await counter.press("Review uncertain tags job");
    await counter.press("Confirm reprint of tags");
    expect(counterRetryPrintJob).toHaveBeenCalledWith("j-tags", true);
  });

  it.each([
    ["Printer offline", "Printer offline"],
    // Every save shows this one until printers are set: one full stop, not two.
    [
      "Configure both bill and tag printers in Admin settings.",
      "Configure both bill and tag printers in Admin settings",
    ],
  ])(
    "keeps the progress page and the saved jobs when dispatch fails with %s",
    async (message, clause) => {
      vi.mocked(counterDispatchPrintJobs).mockRejectedValue(new Error(message));
      const counter = await signedInCounter();
      await act(() => counter.probe().send(ORDER));
      expect(counter.probe().nav.page).toBe("prints");
      expect(counter.text()).toContain(
        `Order B-9 is saved, but print dispatch failed: ${clause}. Use the print queue to review or retry each output.`,
      );
      expect(counter.text()).not.toContain("..");
      expect(counter.text()).toContain("Resume bill");
      expect(counter.text()).toContain("Resume tags");
    },
  );
});
