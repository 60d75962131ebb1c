import { Button } from "../primitives/button";
import { CentredCardMark, CentredPage, CentredCard } from "../primitives/centred-card";
import { UPGRADING_TEXT, useStartupProgress } from "./startup-progress";

export function StartupPage() {
  const progress = useStartupProgress();
  if (!progress?.preparing || !progress.upgrading) {
    return <CentredPage>Opening local counter…</CentredPage>;
  }
  return (
    <CentredPage>
      <CentredCard asChild>
        <section aria-live="polite">
          <CentredCardMark />
          <h1>Tavoline</h1>
          <p role="status">{UPGRADING_TEXT}</p>
          {progress.step ? <p>{progress.step}</p> : null}
        </section>
      </CentredCard>
    </CentredPage>
  );
}

export function StartupFailureCard(props: { error: string; onTryAgain: () => void }) {
  return (
    <CentredPage>
      <CentredCard asChild>
        <section>
          <CentredCardMark />
          <h1>Tavoline</h1>
          <p role="alert">{props.error}</p>
          <Button size="lg" onClick={props.onTryAgain}>
            Try again
          </Button>
        </section>
      </CentredCard>
    </CentredPage>
  );
}
