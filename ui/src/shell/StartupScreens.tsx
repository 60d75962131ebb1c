import { WashingMachine } from "lucide-react";
import { Button } from "../primitives/button";
import { UPGRADING_TEXT, useStartupProgress } from "./startup-progress";

export function StartupPage() {
  const progress = useStartupProgress();
  if (!progress?.preparing || !progress.upgrading) {
    return <main className="counter-auth">Opening local counter…</main>;
  }
  return (
    <main className="counter-auth">
      <section className="counter-auth-card" aria-live="polite">
        <WashingMachine className="counter-auth-icon" aria-hidden="true" />
        <h1>Tavoline</h1>
        <p role="status">{UPGRADING_TEXT}</p>
        {progress.step ? <p>{progress.step}</p> : null}
      </section>
    </main>
  );
}

export function StartupFailureCard(props: { error: string; onTryAgain: () => void }) {
  return (
    <main className="counter-auth">
      <section className="counter-auth-card">
        <WashingMachine className="counter-auth-icon" aria-hidden="true" />
        <h1>Tavoline</h1>
        <p role="alert">{props.error}</p>
        <Button size="lg" onClick={props.onTryAgain}>
          Try again
        </Button>
      </section>
    </main>
  );
}
