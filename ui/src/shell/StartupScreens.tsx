import { WashingMachine } from "lucide-react";
import { Button } from "../primitives/button";

export function StartupPage() {
  return <main className="counter-auth">Opening local counter…</main>;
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
