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
    <header className="flex h-[60px] items-center justify-between border-b border-counter-line bg-counter-surface px-[clamp(16px,3vw,40px)]">
      <div className="flex items-center gap-[14px]">
        {back ? (
          <Button
            variant="outline"
            className="h-[42px] px-4 py-0 text-[16px] font-bold leading-5"
            onClick={() => goBack(back)}
          >
            <ArrowLeft size={18} aria-hidden="true" />
            Back
          </Button>
        ) : null}
        <span
          className="grid h-[42px] w-[42px] place-items-center rounded-[13px] bg-counter-brand-tile text-counter-brand-ink"
          aria-hidden="true"
        >
          <WashingMachine className="h-[23px] w-[23px]" />
        </span>
        <div className="flex flex-col">
          <strong>Tavoline</strong>
          <small className="mt-0.5 text-[12px] text-counter-quiet-ink">Counter · Offline</small>
        </div>
      </div>
      <div data-slot="session" className="flex items-center gap-[14px] max-[620px]:gap-1.5">
        <Badge variant="outline">{account.role === "admin" ? "Admin" : "Staff"}</Badge>
        <span>· {account.fullName}</span>
        <Button
          variant="outline"
          size="sm"
          className="max-[620px]:px-2 max-[620px]:py-0 max-[620px]:text-[11px]"
          onClick={() => void lock()}
        >
          <LogOut size={16} aria-hidden="true" />
          Lock
        </Button>
      </div>
    </header>
  );
}
