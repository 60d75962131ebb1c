// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, it, vi } from "vitest";
import { emptyDraft } from "../order/order-draft";
import type { NavChoice, SectionId } from "./navigation";
import { useRootFlows, type RootFlowContext, type RootFlows } from "./use-root-flows";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

vi.mock("./counter-commands", () => ({
  counterTrashOrder: vi.fn(async () => null),
}));

function flowsWith(overrides: Partial<RootFlowContext>): RootFlows {
  let flows!: RootFlows;
  const context: RootFlowContext = {
    latest: { current: { page: "detail", openOrder: null } },
    draft: emptyDraft(),
    setDraft: vi.fn(),
    setBusy: vi.fn(),
    setError: vi.fn(),
    setNotice: vi.fn(),
    setOpenOrder: vi.fn(),
    setPrintJobs: vi.fn(),
    setPreview: vi.fn(),
    reprint: { selected: [], busy: false, keys: {} },
    setReprint: vi.fn(),
    goTo: vi.fn(),
    choose: vi.fn(),
    loadPrintJobs: vi.fn(async () => undefined),
    detailBack: { page: "orders", label: "Orders" },
    ...overrides,
  };
  function Probe() {
    flows = useRootFlows(context);
    return null;
  }
  const root = createRoot(document.createElement("div"));
  act(() => root.render(<Probe />));
  return flows;
}

describe("trashing the open order from its detail page", () => {
  // Leaving for the print queue must reload its jobs, and leaving for New order must close the
  // trashed order: both are what a navigation choice does and a bare page change does not.
  it.each<SectionId>(["queue", "order", "dashboard"])(
    "returns to %s as a navigation choice",
    async (page) => {
      const choose = vi.fn<(choice: NavChoice) => void>();
      const goTo = vi.fn();
      const flows = flowsWith({ choose, goTo, detailBack: { page, label: "" } });
      await act(() => flows.trash("o-1", "B-1"));
      expect(choose).toHaveBeenCalledWith(page);
      expect(goTo).not.toHaveBeenCalled();
    },
  );

  it("stays put when the order was trashed from another page", async () => {
    const choose = vi.fn();
    const flows = flowsWith({ choose, latest: { current: { page: "orders", openOrder: null } } });
    await act(() => flows.trash("o-1", "B-1"));
    expect(choose).not.toHaveBeenCalled();
  });
});
