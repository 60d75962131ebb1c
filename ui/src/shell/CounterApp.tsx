import { useEffect, useState } from "react";
import { counterBootstrap } from "./counter-commands";
import { errorText } from "./counter-client";
import type { BootstrapState } from "./records";

export function CounterApp() {
  const [bootstrap, setBootstrap] = useState<BootstrapState | null>(null);
  const [error, setError] = useState("");

  useEffect(() => {
    counterBootstrap().then(setBootstrap, (refusal) => setError(errorText(refusal)));
  }, []);

  if (!bootstrap && !error) return <main className="counter-auth">Opening local counter…</main>;
  return (
    <main className="counter-auth">
      <section className="counter-auth-card">
        <h1>Tavoline</h1>
        {error ? <p role="alert">{error}</p> : <pre>{JSON.stringify(bootstrap)}</pre>}
      </section>
    </main>
  );
}
