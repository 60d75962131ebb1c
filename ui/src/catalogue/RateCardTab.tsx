import { NOT_AVAILABLE_TEXT } from "../shell/PendingSection";
import { EmptyState } from "../shell/widgets/EmptyState";
import { useCatalogue } from "./catalogue";

// The Rate card tab of the Admin page: nothing until a catalogue is loaded.
export function RateCardTab() {
  const { catalogue } = useCatalogue();
  return catalogue ? <EmptyState message={NOT_AVAILABLE_TEXT} /> : null;
}
