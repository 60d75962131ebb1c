// @vitest-environment jsdom
import { act, useState } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useTestRoot } from "../test-support/dom";
import { Dialog, DialogTitle } from "./dialog";

const { host, render, button } = useTestRoot();

// jsdom has the element but not its modal behaviour: the stand-ins only keep `open` true or false.
beforeEach(() => {
  HTMLDialogElement.prototype.showModal = vi.fn(function (this: HTMLDialogElement) {
    this.open = true;
  });
  HTMLDialogElement.prototype.close = vi.fn(function (this: HTMLDialogElement) {
    this.open = false;
  });
});

function Owner(props: { onClose: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>Open</button>
      <Dialog
        open={open}
        onClose={() => {
          props.onClose();
          setOpen(false);
        }}
      >
        <DialogTitle>Bill preview</DialogTitle>
        <button>Inside</button>
      </Dialog>
    </>
  );
}

function press(name: string) {
  act(() => button(name).click());
}

describe("Dialog", () => {
  it("opens as a modal and draws its content only while open", () => {
    render(<Owner onClose={vi.fn()} />);
    const dialog = host().querySelector("dialog")!;
    expect(dialog.open).toBe(false);
    expect(dialog.textContent).toBe("");
    press("Open");
    expect(HTMLDialogElement.prototype.showModal).toHaveBeenCalledTimes(1);
    expect(dialog.open).toBe(true);
    expect(dialog.querySelector("h2")!.textContent).toBe("Bill preview");
  });

  it.each([
    ["Escape", () => new Event("cancel", { cancelable: true })],
    ["a press on the backdrop", () => new MouseEvent("click", { bubbles: true })],
  ] as const)("asks its owner to close on %s", (_, make) => {
    const onClose = vi.fn();
    render(<Owner onClose={onClose} />);
    press("Open");
    const dialog = host().querySelector("dialog")!;
    const event = make();
    act(() => void dialog.dispatchEvent(event));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(dialog.open).toBe(false);
    // Escape must not close the element behind the owner's back: the owner decides.
    expect(event.defaultPrevented).toBe(event.type === "cancel");
  });

  it("stays open when its content is pressed", () => {
    const onClose = vi.fn();
    render(<Owner onClose={onClose} />);
    press("Open");
    press("Inside");
    expect(onClose).not.toHaveBeenCalled();
    expect(host().querySelector("dialog")!.open).toBe(true);
  });
});
