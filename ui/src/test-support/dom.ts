// For jsdom tests: one container in the document per test, rendered into through React's act.
import { act, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach } from "vitest";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface TestRoot {
  host: () => HTMLDivElement;
  render: (node: ReactNode) => void;
  // The button whose whole text is the name.
  button: (name: string) => HTMLButtonElement;
}

export function useTestRoot(): TestRoot {
  let host: HTMLDivElement;
  let root: Root;
  beforeEach(() => {
    host = document.createElement("div");
    document.body.append(host);
    root = createRoot(host);
  });
  afterEach(() => {
    act(() => root.unmount());
    host.remove();
  });
  return {
    host: () => host,
    render: (node) => act(() => root.render(node)),
    button: (name) => [...host.querySelectorAll("button")].find((b) => b.textContent === name)!,
  };
}
