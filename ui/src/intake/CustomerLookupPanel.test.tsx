// @vitest-environment jsdom
import { act, useState } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CustomerLookupPanel, LOOKUP_DELAY_MS } from "./CustomerLookupPanel";
import { EMPTY_CUSTOMER } from "./order-draft";
import type { CustomerMatch } from "../orders/records";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const MEERA: CustomerMatch = { id: "c-1", name: "Meera", phone: "9876500001", address: null };

// The panel over a customer it owns, and a way to type into its phone field as a user does.
function mount(search: (text: string) => Promise<CustomerMatch[]>) {
  const host = document.createElement("div");
  function Panel() {
    const [customer, setCustomer] = useState(EMPTY_CUSTOMER);
    return <CustomerLookupPanel customer={customer} onChange={setCustomer} search={search} />;
  }
  act(() => createRoot(host).render(<Panel />));
  const phone = host.querySelectorAll("input")[1];
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  return {
    host,
    type(text: string) {
      act(() => {
        setValue.call(phone, text);
        phone.dispatchEvent(new Event("input", { bubbles: true }));
      });
    },
    async wait(ms: number) {
      await act(async () => {
        await vi.advanceTimersByTimeAsync(ms);
      });
    },
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the customer lookup", () => {
  it("sends one search for a number typed with pauses under 250 ms", async () => {
    const search = vi.fn(async () => [MEERA]);
    const panel = mount(search);
    const number = "9876500001";
    for (let length = 1; length <= number.length; length += 1) {
      panel.type(number.slice(0, length));
      await panel.wait(LOOKUP_DELAY_MS - 10);
    }
    await panel.wait(10);
    expect(search.mock.calls).toEqual([[number]]);
    expect(panel.host.textContent).toContain("Meera");
  });

  it("drops a reply for an older text and says when the lookup fails", async () => {
    let answer!: (found: CustomerMatch[]) => void;
    const search = vi
      .fn<(text: string) => Promise<CustomerMatch[]>>()
      .mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)))
      .mockRejectedValueOnce(new Error("Database is busy."));
    const panel = mount(search);
    panel.type("987");
    await panel.wait(LOOKUP_DELAY_MS);
    panel.type("9876");
    await act(async () => answer([MEERA]));
    expect(panel.host.textContent).not.toContain("Meera");
    await panel.wait(LOOKUP_DELAY_MS);
    expect(panel.host.textContent).toContain(
      "Customer lookup unavailable; enter details manually.",
    );
    expect(panel.host.textContent).not.toContain("Database is busy.");
  });
});
