import { useNavigation } from "../shell/navigation-context";
import { useDraft } from "./draft";
import { draftInProgress } from "./order-draft";

// Marks the New order button while an order half entered waits elsewhere than on its own page.
export function DraftMarker() {
  const { page } = useNavigation();
  const { draft } = useDraft();
  if (page === "order" || !draftInProgress(draft)) return null;
  return (
    <span className="counter-draft-dot" aria-hidden="true">
      in progress
    </span>
  );
}
