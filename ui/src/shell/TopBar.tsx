import { ArrowLeft, LogOut, WashingMachine } from "lucide-react";
import { Badge } from "../primitives/badge";
import { Button } from "../primitives/button";
import type { CounterAccount } from "./records";

export function TopBar(props: {
  account: CounterAccount;
  canGoBack: boolean;
  onBack: () => void;
  onLock: () => void;
}) {
  return (
    <header className="counter-topbar">
      <div className="counter-brand">
        {props.canGoBack ? (
          <Button variant="outline" className="counter-back" onClick={props.onBack}>
            <ArrowLeft size={18} aria-hidden="true" />
            Back
          </Button>
        ) : null}
        <span className="counter-brand-mark" aria-hidden="true">
          <WashingMachine />
        </span>
        <div>
          <strong className="counter-brand-name">Tavoline</strong>
          <small className="counter-brand-line">Counter · Offline</small>
        </div>
      </div>
      <div className="counter-session">
        <Badge variant="outline">{props.account.role === "admin" ? "Admin" : "Staff"}</Badge>
        <span>· {props.account.fullName}</span>
        <Button variant="outline" size="sm" onClick={props.onLock}>
          <LogOut size={16} aria-hidden="true" />
          Lock
        </Button>
      </div>
    </header>
  );
}
