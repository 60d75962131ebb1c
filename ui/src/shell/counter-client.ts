// The one way the interface reaches the core: the host's command bridge. The host is either the
// desktop window or counter-bridge; both define the same invoke, so nothing here knows which.

export type CounterArgs = Record<string, unknown>;

interface CounterBridge {
  invoke(command: string, args: CounterArgs): Promise<unknown>;
}

declare global {
  interface Window {
    __TAVOLINE__?: CounterBridge;
  }
}

export const OUTSIDE_HOST_TEXT =
  "The local counter is available only inside the desktop program's window.";

const EMPTY_FAILURE_TEXT = "Something went wrong.";

function findBridge(): CounterBridge | undefined {
  if (typeof window === "undefined") return undefined;
  const bridge = window.__TAVOLINE__;
  return bridge && typeof bridge.invoke === "function" ? bridge : undefined;
}

// Keys whose value is undefined are left out so that the core sees them as absent; null stays.
function presentArgs(args: CounterArgs): CounterArgs {
  const sent: CounterArgs = {};
  for (const [key, value] of Object.entries(args)) {
    if (value !== undefined) sent[key] = value;
  }
  return sent;
}

export function callCounter<T = unknown>(command: string, args?: CounterArgs): Promise<T> {
  const bridge = findBridge();
  if (!bridge) return Promise.reject(new Error(OUTSIDE_HOST_TEXT));
  return bridge.invoke(command, presentArgs(args ?? {})) as Promise<T>;
}

function messageOf(value: unknown): string | undefined {
  if (value instanceof Error) return value.message;
  // An error made in another realm (the host's script world) fails instanceof but still has one.
  if (typeof value === "object" && value !== null && "message" in value) {
    const message = (value as { message: unknown }).message;
    if (typeof message === "string") return message;
  }
  return undefined;
}

export function errorText(value: unknown): string {
  const message = messageOf(value);
  const text = message ?? (value === null || value === undefined ? "" : String(value));
  return text === "" ? EMPTY_FAILURE_TEXT : text;
}

// The refusal's text set inside a longer line that ends its own sentence: a message that already
// ends with a full stop does not get a second one.
export function errorClause(value: unknown): string {
  const text = errorText(value);
  return text.endsWith(".") ? text.slice(0, -1) : text;
}
