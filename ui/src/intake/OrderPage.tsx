import { Card } from "../primitives/card";
import { useActivity } from "../shell/activity";
import { NOT_AVAILABLE_TEXT } from "../shell/PendingSection";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";

// The frame of the order page: the main column and the side column, inside one group of controls
// that is disabled while the root is busy. Its panels arrive with the order screen.
export function OrderPage() {
  const { busy } = useActivity();
  return (
    <fieldset className="counter-fieldset" disabled={busy}>
      <div className="counter-layout">
        <div className="counter-main">
          <PageHeader title="New order" />
          <Card>
            <EmptyState message={NOT_AVAILABLE_TEXT} />
          </Card>
        </div>
        <aside className="counter-aside">
          <Card>
            <EmptyState message={NOT_AVAILABLE_TEXT} />
          </Card>
        </aside>
      </div>
    </fieldset>
  );
}
