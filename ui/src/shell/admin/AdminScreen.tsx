import { useEffect, useState } from "react";
import { cn } from "../../primitives/cn";
import {
  counterEnumeratePrinters,
  counterGetPrinterProfiles,
  counterListStaff,
} from "../counter-commands";
import type { CatalogueSnapshot, CounterAccount, PrinterInfo, PrinterProfiles } from "../records";
import { NOT_AVAILABLE_TEXT } from "../PendingSection";
import { EmptyState } from "../widgets/EmptyState";
import { PrintersTab } from "./PrintersTab";
import { EMPTY_STAFF_FORM, StaffTab } from "./StaffTab";

type AdminTab = "rates" | "discounts" | "staff" | "printers" | "backups";

const TABS: { id: AdminTab; label: string }[] = [
  { id: "rates", label: "Rate card" },
  { id: "discounts", label: "Discounts" },
  { id: "staff", label: "Staff" },
  { id: "printers", label: "Printers" },
  { id: "backups", label: "Backups" },
];

export interface AdminScreenProps {
  catalogue: CatalogueSnapshot | null;
  onCatalogue: (catalogue: CatalogueSnapshot) => void;
  printers: PrinterInfo[];
  onReloadPrinters: () => void;
  onError: (failure: unknown) => void;
  onNotice: (text: string) => void;
  onRestoreStaged: () => void;
}

export function AdminScreen(props: AdminScreenProps) {
  const { onError } = props;
  const [tab, setTab] = useState<AdminTab>("rates");
  const [staff, setStaff] = useState<CounterAccount[]>([]);
  const [staffForm, setStaffForm] = useState(EMPTY_STAFF_FORM);
  const [printers, setPrinters] = useState<PrinterInfo[]>(props.printers);
  const [profiles, setProfiles] = useState<PrinterProfiles>({
    billPrinterId: "",
    tagPrinterId: "",
  });

  useEffect(() => setPrinters(props.printers), [props.printers]);

  const reloadStaff = () => counterListStaff().then(setStaff);

  useEffect(() => {
    if (tab === "staff") {
      reloadStaff().catch(onError);
    } else if (tab === "printers") {
      Promise.all([counterEnumeratePrinters(), counterGetPrinterProfiles()]).then(
        ([list, saved]) => {
          setPrinters(list);
          if (saved) setProfiles(saved);
        },
        onError,
      );
    }
  }, [tab, onError]);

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
      {/* The rate card, discounts and backups arrive with their own screens. */}
      {tab === "rates" && props.catalogue ? <EmptyState message={NOT_AVAILABLE_TEXT} /> : null}
      {tab === "discounts" || tab === "backups" ? (
        <EmptyState message={NOT_AVAILABLE_TEXT} />
      ) : null}
      {tab === "staff" ? (
        <StaffTab
          staff={staff}
          reload={reloadStaff}
          form={staffForm}
          onForm={setStaffForm}
          onError={props.onError}
          onNotice={props.onNotice}
        />
      ) : null}
      {tab === "printers" ? (
        <PrintersTab
          printers={printers}
          profiles={profiles}
          onProfiles={setProfiles}
          onReloadPrinters={props.onReloadPrinters}
          onError={props.onError}
          onNotice={props.onNotice}
        />
      ) : null}
    </section>
  );
}
