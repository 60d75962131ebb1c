// The order cells the insight tables share: the status as a coloured pill and the bill number as
// a link that opens the order.
import { cn } from "../primitives/cn";

type StatusTone = "good" | "bad" | "warn";

const TONE_COLOURS: Record<StatusTone, string> = {
  good: "bg-counter-notice text-counter-good-ink",
  bad: "bg-counter-error text-counter-bad-ink",
  warn: "bg-counter-banner text-counter-warn-ink",
};

export function statusLook(status: string): { text: string; tone: StatusTone } {
  if (status === "collected") return { text: "Collected", tone: "good" };
  if (status === "cancelled") return { text: "Cancelled", tone: "bad" };
  return { text: "Not collected", tone: "warn" };
}

export function StatusBadge(props: { status: string }) {
  const look = statusLook(props.status);
  return (
    <span
      data-slot="status-badge"
      data-tone={look.tone}
      className={cn(
        "inline-flex whitespace-nowrap rounded-full px-2.5 py-0.5 text-xs font-semibold",
        TONE_COLOURS[look.tone],
      )}
    >
      {look.text}
    </span>
  );
}

export function BillLink(props: { id: string; number: string; onOpen: (id: string) => void }) {
  return (
    <button
      type="button"
      className="cursor-pointer whitespace-nowrap border-0 bg-transparent p-0 font-bold text-counter-link-ink hover:underline"
      onClick={() => props.onOpen(props.id)}
    >
      {props.number}
    </button>
  );
}
