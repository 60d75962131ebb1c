// @vitest-environment jsdom
import { act } from "react";
import { describe, expect, it, vi } from "vitest";
import { useTestRoot } from "../../test-support/dom";
import { DeleteConfirm } from "./DeleteConfirm";

const { host, render, button } = useTestRoot();

function typeReason(text: string) {
  const input = host().querySelector("input")!;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  act(() => {
    setValue.call(input, text);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

describe("DeleteConfirm", () => {
  it.each(["ab", "  ab  ", " ".repeat(10)])("refuses the reason %o", async (reason) => {
    const onConfirm = vi.fn(async () => undefined);
    render(<DeleteConfirm what="Dryer 2" onConfirm={onConfirm} />);
    act(() => button("Delete").click());
    typeReason(reason);
    await act(async () => button("Confirm delete").click());
    expect(host().querySelector('[role="alert"]')!.textContent).toBe(
      "Enter a reason of 3 to 200 characters.",
    );
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("confirms with the trimmed reason and keeps at most 200 characters", async () => {
    const onConfirm = vi.fn(async () => undefined);
    render(<DeleteConfirm what="Dryer 2" onConfirm={onConfirm} />);
    act(() => button("Delete").click());
    expect(host().querySelector('[role="group"]')!.getAttribute("aria-label")).toBe(
      "Delete Dryer 2",
    );
    expect(host().querySelector("input")!.maxLength).toBe(200);
    typeReason("  sold off  ");
    await act(async () => button("Confirm delete").click());
    expect(onConfirm).toHaveBeenCalledWith("sold off");
  });

  it("disables confirming while busy or while a confirmation runs, and Keep closes it", async () => {
    let finish!: () => void;
    const onConfirm = vi.fn(() => new Promise<void>((done) => (finish = done)));
    render(<DeleteConfirm what="Dryer 2" onConfirm={onConfirm} />);
    act(() => button("Delete").click());
    typeReason("broken drum");
    await act(async () => button("Confirm delete").click());
    expect(button("Confirm delete").disabled).toBe(true);
    await act(async () => finish());
    expect(button("Confirm delete").disabled).toBe(false);

    render(<DeleteConfirm what="Dryer 2" busy onConfirm={onConfirm} />);
    expect(button("Confirm delete").disabled).toBe(true);
    expect(button("Keep").disabled).toBe(true);
    render(<DeleteConfirm what="Dryer 2" onConfirm={onConfirm} />);
    act(() => button("Keep").click());
    expect(button("Delete")).toBeDefined();
    expect(host().querySelector('[role="group"]')).toBeNull();
  });
});
