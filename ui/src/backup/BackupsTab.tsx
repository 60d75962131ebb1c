import { NOT_AVAILABLE_TEXT } from "../shell/PendingSection";
import { EmptyState } from "../shell/widgets/EmptyState";

// The Backups tab of the Admin page, until its panel is built.
export function BackupsTab() {
  return <EmptyState message={NOT_AVAILABLE_TEXT} />;
}
