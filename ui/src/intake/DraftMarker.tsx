import { useNavigation } from "../shell/navigation-context";
import { useDraft } from "./draft";
import { draftInProgress } from "./order-draft";

// The small pill that says an order is being entered, or how many pieces a service holds.
export const draftDotClasses =
  "rounded-full bg-counter-draft px-[7px] py-0.5 text-[10px] font-[750] uppercase tracking-[0.04em] text-counter-draft-ink";

// Marks the New order button while an order half entered waits elsewhere than on its own page.
export function DraftMarker() {
  const { page } = useNavigation();
  const { draft } = useDraft();
  if (page === "order" || !draftInProgress(draft)) return null;
  return (
    <span className={draftDotClasses} aria-hidden="true">
      in progress
    </span>
  );
}
