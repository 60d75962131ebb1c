import { Card } from "../primitives/card";
import { EmptyState } from "./widgets/EmptyState";
import { PageHeader } from "./widgets/PageHeader";
import { Page } from "../primitives/page";

// A section whose screen is not built yet keeps its place in the frame and says so.
export const NOT_AVAILABLE_TEXT = "This part of the counter is not available in this version.";

export function PendingSection(props: { title: string }) {
  return (
    <Page>
      <PageHeader title={props.title} />
      <Card>
        <EmptyState message={NOT_AVAILABLE_TEXT} />
      </Card>
    </Page>
  );
}
