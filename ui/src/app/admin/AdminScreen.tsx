import { useState, type ComponentType } from "react";
import { StaffTab } from "../../accounts/StaffTab";
import { BackupsTab } from "../../backup/BackupsTab";
import { DiscountsTab } from "../../catalogue/DiscountsTab";
import { RateCardTab } from "../../catalogue/RateCardTab";
import { Card } from "../../primitives/card";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../../primitives/tabs";
import { PrintersTab } from "../../printing/PrintersTab";
import { AdminStateProvider } from "../../shell/admin-state";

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
  return (
    <Card asChild className="counter-admin">
      <section>
        <div className="counter-admin-heading">
          <div>
            <span className="counter-section-label">Admin controls</span>
            <h1>Rates, staff &amp; printers</h1>
          </div>
        </div>
        <Tabs value={tab} onValueChange={setTab}>
          <TabsList className="counter-admin-tabs my-5 border-b border-counter-card-line pb-5">
            {TABS.map(({ id, label }) => (
              <TabsTrigger key={id} value={id}>
                {label}
              </TabsTrigger>
            ))}
          </TabsList>
          <AdminStateProvider>
            {TABS.map(({ id, Panel }) => (
              <TabsContent key={id} value={id}>
                <Panel />
              </TabsContent>
            ))}
          </AdminStateProvider>
        </Tabs>
      </section>
    </Card>
  );
}
