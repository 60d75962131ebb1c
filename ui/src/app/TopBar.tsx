import { ArrowLeft, LogOut, WashingMachine } from "lucide-react";
import { Badge } from "../primitives/badge";
import { Button } from "../primitives/button";
import { useOpenOrder } from "../orders/open-order";
import { backTarget, rootBackTest } from "../shell/navigation";
import { useNavigation } from "../shell/navigation-context";
import { useAccount, useSession } from "../shell/session";

export function TopBar() {
  const account = useAccount();
  const { lock } = useSession();
  const { pages, page, stack, goBack } = useNavigation();
  const { openOrder } = useOpenOrder();
  const back = backTarget(stack, rootBackTest(pages, page, openOrder !== null));
  return (
    <header className="counter-topbar">
      <div className="counter-brand">
        {back ? (
          <Button variant="outline" className="counter-back" onClick={() => goBack(back)}>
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
        <Badge variant="outline">{account.role === "admin" ? "Admin" : "Staff"}</Badge>
        <span>· {account.fullName}</span>
        <Button variant="outline" size="sm" onClick={() => void lock()}>
          <LogOut size={16} aria-hidden="true" />
          Lock
        </Button>
      </div>
    </header>
  );
}
