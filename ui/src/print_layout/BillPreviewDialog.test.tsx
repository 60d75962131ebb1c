// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { counterDispatchPrintJob, counterReprintOutput } from "../orders/print-commands";
import { CounterProviders } from "../app/CounterApp";
import { MessageLines } from "../app/MessageLines";
import { useSession } from "../shell/session";
import { useTestRoot } from "../test-support/dom";
import { BillPreviewDialog } from "./BillPreviewDialog";
import { counterPreviewDraftBill, counterPreviewOrderBill } from "../orders/bill-preview-commands";
import { usePreview } from "../orders/bill-preview";
import type { PrintLayout } from "../orders/print-layout-records";

vi.mock(
  "../shell/commands",
  async () => (await import("../test-support/signed-in")).signedInShellCommands,
);
vi.mock("../orders/catalogue-commands", () => ({ counterGetCatalogue: vi.fn(async () => ({})) }));
vi.mock("../orders/print-commands", () => ({
  counterListPrintJobs: vi.fn(async () => []),
  counterReprintOutput: vi.fn(async () => ({ id: "j-2", state: "pending" })),
  counterDispatchPrintJob: vi.fn(async () => ({ id: "j-2", state: "submitted" })),
}));
vi.mock("../orders/bill-preview-commands", () => ({
  counterPreviewDraftBill: vi.fn(),
  counterPreviewOrderBill: vi.fn(),
}));

const LAYOUT: PrintLayout = {
  widthPt: 595.2756,
  heightPt: 419.52756,
  pages: [
    {
      rules: [{ x1Pt: 30, x2Pt: 560, yPt: 30 }],
      lines: [
        { text: "Bill: NOT SAVED YET", sizePt: 10, bold: true, xPt: 30, yPt: 41 },
        { text: "अटी व शर्ती :", sizePt: 8, bold: false, xPt: 30, yPt: 300 },
      ],
    },
    { rules: [], lines: [{ text: "Total: ₹80.00", sizePt: 12, bold: true, xPt: 400, yPt: 60 }] },
  ],
};

const { host, render, button } = useTestRoot();

beforeEach(() => {
  vi.clearAllMocks();
  HTMLDialogElement.prototype.showModal = vi.fn(function (this: HTMLDialogElement) {
    this.open = true;
  });
  HTMLDialogElement.prototype.close = vi.fn(function (this: HTMLDialogElement) {
    this.open = false;
  });
});

let previews!: ReturnType<typeof usePreview>;
function Probe() {
  previews = usePreview();
  return useSession().account ? (
    <>
      <MessageLines />
      <BillPreviewDialog />
    </>
  ) : null;
}

async function signedIn() {
  await act(async () =>
    render(
      <CounterProviders>
        <Probe />
      </CounterProviders>,
    ),
  );
}

const pages = () => [...host().querySelectorAll("svg[role=img]")];
const title = () => host().querySelector("dialog h2")?.textContent ?? null;

describe("the bill preview dialog", () => {
  it("draws every page of a saved bill once however quickly it is asked for, and prints it", async () => {
    let answer!: (layout: PrintLayout) => void;
    vi.mocked(counterPreviewOrderBill).mockReturnValue(new Promise((done) => (answer = done)));
    await signedIn();
    let first!: Promise<void>;
    await act(async () => {
      first = previews.previewSavedBill("o-9", "B-9");
      void previews.previewSavedBill("o-9", "B-9");
    });
    await act(async () => {
      answer(LAYOUT);
      await first;
    });
    expect(counterPreviewOrderBill).toHaveBeenCalledTimes(1);
    expect(title()).toBe("Bill B-9");
    expect(host().textContent).toContain(
      "This is how the bill will print. Spacing on paper can differ a little.",
    );
    expect(pages().map((page) => page.getAttribute("aria-label"))).toEqual([
      "Bill page 1 of 2",
      "Bill page 2 of 2",
    ]);
    expect(pages()[0].getAttribute("viewBox")).toBe("0 0 595.2756 419.52756");
    const texts = [...pages()[0].querySelectorAll("text")];
    expect(texts.map((text) => [text.textContent, text.getAttribute("y")])).toEqual([
      ["Bill: NOT SAVED YET", "49.5"],
      ["अटी व शर्ती :", "306.8"],
    ]);
    expect(texts.map((text) => text.getAttribute("font-weight"))).toEqual(["700", "400"]);

    await act(async () => button("Print this bill").click());
    expect(title()).toBeNull();
    expect(counterReprintOutput).toHaveBeenCalledWith("o-9", "bill", [], expect.any(String));
    expect(counterDispatchPrintJob).toHaveBeenCalledWith("j-2");
    expect(host().textContent).toContain("Bill B-9 sent to the printer.");
  });

  it("offers no printing for a draft, and closes", async () => {
    vi.mocked(counterPreviewDraftBill).mockResolvedValue(LAYOUT);
    await signedIn();
    await act(() =>
      previews.previewDraftBill({ customer: { name: "Ravi", phone: "" }, items: [] }),
    );
    expect(title()).toBe("Bill preview");
    expect(button("Print this bill")).toBeUndefined();
    await act(async () => button("Close").click());
    expect(title()).toBeNull();
  });

  it("opens nothing when the preview is refused and says why", async () => {
    vi.mocked(counterPreviewOrderBill).mockRejectedValue(
      new Error("Saved print document not found."),
    );
    await signedIn();
    await act(() => previews.previewSavedBill("o-9", "B-9"));
    expect(title()).toBeNull();
    expect(host().textContent).toContain("Saved print document not found.");
  });
});
