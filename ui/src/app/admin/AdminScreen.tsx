import { useState, type ComponentType } from "react";
import { StaffTab } from "../../accounts/StaffTab";
import { BackupsTab } from "../../backup/BackupsTab";
import { DiscountsTab } from "../../catalogue/DiscountsTab";
import { RateCardTab } from "../../catalogue/RateCardTab";
import { Card } from "../../primitives/card";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../../primitives/tabs";
import { PrintersTab } from "../../printing/PrintersTab";
import { AdminStateProvider } from "../../shell/admin-state";
import { cn } from "../../primitives/cn";
import { sectionLabelClasses } from "../../primitives/label";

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
    <Card
      asChild
      className={cn(
        "mx-auto my-[26px] max-w-[1120px] max-[620px]:m-[14px]",
        // The tabs' own content reads as one form: fields named above, quiet lists, spaced lines.
        "[&_label]:flex [&_label]:flex-col [&_label]:gap-[7px] [&_label]:text-[13px] [&_label]:font-semibold [&_label]:text-counter-label-ink",
        "[&_ul]:mx-0 [&_ul]:my-3 [&_ul]:flex [&_ul]:list-none [&_ul]:flex-col [&_ul]:gap-1.5 [&_ul]:p-0",
        "[&_p]:mx-0 [&_p]:mb-2.5 [&_p]:mt-0 [&_input[type=checkbox]]:h-[18px] [&_input[type=checkbox]]:w-[18px]",
      )}
    >
      <section>
        <div className="flex items-center justify-between max-[620px]:flex-col max-[620px]:items-start">
          <div>
            <span className={sectionLabelClasses}>Admin controls</span>
            <h1 className="mx-0 mb-0 mt-1.5 text-[24px] leading-[1.25] text-counter-heading">
              Rates, staff &amp; printers
            </h1>
          </div>
        </div>
        <Tabs value={tab} onValueChange={setTab}>
          <TabsList className="my-5 border-b border-counter-card-line pb-5">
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
