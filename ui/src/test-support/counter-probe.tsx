// For jsdom tests of hooks that need the whole counter: the real providers around a probe that
// hands out what the hooks return at the latest render.
import { act } from "react";
import { createRoot } from "react-dom/client";
import { CounterProviders } from "../shell/CounterApp";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export async function probeCounter<T>(use: () => T): Promise<() => T> {
  let latest!: T;
  function Probe() {
    latest = use();
    return null;
  }
  const root = createRoot(document.createElement("div"));
  await act(async () =>
    root.render(
      <CounterProviders>
        <Probe />
      </CounterProviders>,
    ),
  );
  return () => latest;
}
