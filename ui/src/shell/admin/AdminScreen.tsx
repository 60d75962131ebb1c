import { useState, type ComponentType } from "react";
import { StaffTab } from "../../accounts/StaffTab";
import { BackupsTab } from "../../backup/BackupsTab";
import { DiscountsTab } from "../../catalogue/DiscountsTab";
import { RateCardTab } from "../../catalogue/RateCardTab";
import { cn } from "../../primitives/cn";
import { PrintersTab } from "../../printing/PrintersTab";
import { AdminStateProvider } from "./admin-state";

// The tabs in their order; each tab's panel belongs to its area and loads what it shows each time
// it is chosen.
const TABS: { id: string; label: string; Panel: ComponentType }[] = [
  { id: "rates", label: "Rate card", Panel: RateCardTab },
  { id: "discounts", label: "Discounts", Panel: DiscountsTab },
  { id: "staff", label: "Staff", Panel: StaffTab },
  { id: "printers", label: "Printers", Panel: PrintersTab },
  { id: "backups", label: "Backups", Panel: BackupsTab },
];

// Opens on the rate card each time the page is shown anew.
export function AdminScreen() {
  const [tab, setTab] = useState(TABS[0].id);
  const Panel = TABS.find(({ id }) => id === tab)!.Panel;
  return (
    <section className="counter-panel counter-admin">
      <div className="counter-admin-heading">
        <div>
          <span className="counter-section-label">Admin controls</span>
          <h1>Rates, staff &amp; printers</h1>
        </div>
      </div>
      <div className="counter-admin-tabs" role="tablist">
        {TABS.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={tab === id}
            className={cn("counter-tab", tab === id && "selected")}
            onClick={() => setTab(id)}
          >
            {label}
          </button>
        ))}
      </div>
      <AdminStateProvider>
        <Panel />
      </AdminStateProvider>
    </section>
  );
}
