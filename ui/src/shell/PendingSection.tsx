import { PageHeader } from "./widgets/PageHeader";
import { EmptyState } from "./widgets/EmptyState";

// A section whose screen is not built yet keeps its place in the frame and says so.
export const NOT_AVAILABLE_TEXT = "This part of the counter is not available in this version.";

export function PendingSection(props: { title: string }) {
  return (
    <section className="counter-page">
      <PageHeader title={props.title} />
      <div className="counter-panel">
        <EmptyState message={NOT_AVAILABLE_TEXT} />
      </div>
    </section>
  );
}

export function OrderPageFrame(props: { busy: boolean }) {
  return (
    <fieldset className="counter-fieldset" disabled={props.busy}>
      <div className="counter-layout">
        <div className="counter-main">
          <PageHeader title="New order" />
          <div className="counter-panel">
            <EmptyState message={NOT_AVAILABLE_TEXT} />
          </div>
        </div>
        <aside className="counter-aside">
          <div className="counter-panel">
            <EmptyState message={NOT_AVAILABLE_TEXT} />
          </div>
        </aside>
      </div>
    </fieldset>
  );
}
