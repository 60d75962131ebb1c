import { useEffect } from "react";
import { Button } from "../primitives/button";
import { Select } from "../primitives/select";
import { useAdminState } from "../shell/admin-state";
import { useNotices } from "../shell/notices";
import {
  counterEnumeratePrinters,
  counterGetPrinterProfiles,
  counterSetPrinterProfiles,
} from "../orders/print-commands";
import { usePrinting } from "../orders/print-jobs";
import type { PrinterInfo, PrinterProfiles } from "../orders/print-records";

const NO_PROFILES: PrinterProfiles = { billPrinterId: "", tagPrinterId: "" };

function PrinterChoice(props: {
  label: string;
  value: string;
  printers: PrinterInfo[];
  onChange: (id: string) => void;
}) {
  return (
    <label>
      {props.label}
      <Select value={props.value} onChange={(e) => props.onChange(e.target.value)}>
        <option value="">Select a printer</option>
        {props.printers
          .filter((printer) => printer.isAvailable)
          .map((printer) => (
            <option key={printer.id} value={printer.id}>
              {printer.name}
            </option>
          ))}
      </Select>
    </label>
  );
}

// The list shown is the one read when the tab was chosen, replaced by the root's list whenever
// "Refresh printer list" renews that.
function usePrinterList(): [PrinterInfo[], (list: PrinterInfo[]) => void] {
  const { printers: rootList } = usePrinting();
  const [shown, setShown] = useAdminState("printing.printers", { from: rootList, list: rootList });
  const list = shown.from === rootList ? shown.list : rootList;
  return [list, (next) => setShown({ from: rootList, list: next })];
}

export function PrintersTab() {
  const { showError, setNotice } = useNotices();
  const { reloadPrinters } = usePrinting();
  const [printers, setPrinters] = usePrinterList();
  const [profiles, setProfiles] = useAdminState("printing.profiles", NO_PROFILES);

  useEffect(() => {
    Promise.all([counterEnumeratePrinters(), counterGetPrinterProfiles()]).then(([list, saved]) => {
      setPrinters(list);
      if (saved) setProfiles(saved);
    }, showError);
    // Read once each time the tab is chosen.
  }, []);

  const save = () =>
    counterSetPrinterProfiles(profiles).then(() => setNotice("Printer profiles saved."), showError);

  return (
    <div className="flex max-w-[560px] flex-col gap-3">
      <p>Choose installed queues for each output. The native queue state is shown after saving.</p>
      <PrinterChoice
        label="Canon bill printer"
        value={profiles.billPrinterId}
        printers={printers}
        onChange={(billPrinterId) => setProfiles({ ...profiles, billPrinterId })}
      />
      <PrinterChoice
        label="TSC tag printer"
        value={profiles.tagPrinterId}
        printers={printers}
        onChange={(tagPrinterId) => setProfiles({ ...profiles, tagPrinterId })}
      />
      <div className="flex flex-wrap gap-2">
        <Button onClick={() => void save()}>Save printers</Button>
        <Button variant="outline" onClick={reloadPrinters}>
          Refresh printer list
        </Button>
      </div>
      <ul>
        {printers.map((printer) => (
          <li key={printer.id}>
            {printer.name} · {printer.isAvailable ? "Available" : "Unavailable"}
            {printer.isDefault ? " · system default" : ""}
          </li>
        ))}
      </ul>
      <p>
        TSC TE244 stock is 50 mm wide. Confirm alignment and feed calibration on the shop computer.
      </p>
    </div>
  );
}
