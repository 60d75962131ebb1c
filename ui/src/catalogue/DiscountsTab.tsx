import { NOT_AVAILABLE_TEXT } from "../shell/PendingSection";
import { EmptyState } from "../shell/widgets/EmptyState";

// The Discounts tab of the Admin page, until its panel is built.
export function DiscountsTab() {
  return <EmptyState message={NOT_AVAILABLE_TEXT} />;
}
