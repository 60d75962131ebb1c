import { Button } from "../../primitives/button";
import { counterSetPrinterProfiles } from "../counter-commands";
import type { PrinterInfo, PrinterProfiles } from "../records";

function PrinterChoice(props: {
  label: string;
  value: string;
  printers: PrinterInfo[];
  onChange: (id: string) => void;
}) {
  return (
    <label>
      {props.label}
      <select value={props.value} onChange={(e) => props.onChange(e.target.value)}>
        <option value="">Select a printer</option>
        {props.printers.map((printer) => (
          <option key={printer.id} value={printer.id}>
            {printer.name}
          </option>
        ))}
      </select>
    </label>
  );
}

export function PrintersTab(props: {
  printers: PrinterInfo[];
  profiles: PrinterProfiles;
  onProfiles: (profiles: PrinterProfiles) => void;
  onReloadPrinters: () => void;
  onError: (failure: unknown) => void;
  onNotice: (text: string) => void;
}) {
  const { profiles } = props;
  const save = () =>
    counterSetPrinterProfiles(profiles).then(
      () => props.onNotice("Printer profiles saved."),
      props.onError,
    );

  return (
    <div className="counter-printers">
      <p>Choose installed queues for each output. The native queue state is shown after saving.</p>
      <PrinterChoice
        label="Canon bill printer"
        value={profiles.billPrinterId}
        printers={props.printers}
        onChange={(billPrinterId) => props.onProfiles({ ...profiles, billPrinterId })}
      />
      <PrinterChoice
        label="TSC tag printer"
        value={profiles.tagPrinterId}
        printers={props.printers}
        onChange={(tagPrinterId) => props.onProfiles({ ...profiles, tagPrinterId })}
      />
      <div className="counter-admin-actions">
        <Button onClick={() => void save()}>Save printers</Button>
        <Button variant="outline" onClick={props.onReloadPrinters}>
          Refresh printer list
        </Button>
      </div>
      <ul>
        {props.printers.map((printer) => (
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
