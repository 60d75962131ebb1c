// For jsdom tests of hooks that need the whole counter: the real providers around a probe that
// hands out what the hooks return at the latest render.
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach } from "vitest";
import { CounterProviders } from "../app/CounterApp";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// A probe left mounted keeps its timers and would send its searches into the next test.
const mounted: Root[] = [];
afterEach(async () => {
  const roots = mounted.splice(0);
  await act(async () => roots.forEach((root) => root.unmount()));
});

export async function probeCounter<T>(use: () => T): Promise<() => T> {
  let latest!: T;
  function Probe() {
    latest = use();
    return null;
  }
  const root = createRoot(document.createElement("div"));
  mounted.push(root);
  await act(async () =>
    root.render(
      <CounterProviders>
        <Probe />
      </CounterProviders>,
    ),
  );
  return () => latest;
}
