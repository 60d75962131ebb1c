// The shop's machines with their service dates: which are due, adding and editing them, recording
// a service, and (for the administrator) deleting one with a reason.
import { useState } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { Input } from "../primitives/input";
import { useNotices } from "../shell/notices";
import { useAccount } from "../shell/session";
import { DeleteConfirm } from "../shell/widgets/DeleteConfirm";
import { EmptyState } from "../shell/widgets/EmptyState";
import { FormField } from "../shell/widgets/FormField";
import { PageHeader } from "../shell/widgets/PageHeader";
import { StatCard, statGridClasses } from "../shell/widgets/StatCard";
import {
  createMachine,
  deleteMachine,
  formatOfficeDate,
  listMachines,
  optionalText,
  shopToday,
  updateMachine,
} from "./office-client";
import {
  ActionsHeading,
  CellNote,
  FormButtons,
  FormRow,
  OfficeTable,
  PanelForm,
  ToneBadge,
  type FormPanelProps,
  type TextKeys,
  textField,
} from "./OfficeTable";
import type { MachineInput, MachineRecord } from "./records";
import { useLatestReply } from "./use-latest-reply";
import { Page } from "../primitives/page";

interface MachineForm {
  id?: string;
  name: string;
  machineType: string;
  capacity: string;
  purchaseDate: string;
  lastMaintenanceDate: string;
  nextMaintenanceDate: string;
  notes: string;
}

const EMPTY_MACHINE_FORM: MachineForm = {
  name: "",
  machineType: "",
  capacity: "",
  purchaseDate: "",
  lastMaintenanceDate: "",
  nextMaintenanceDate: "",
  notes: "",
};

interface ServiceForm {
  machine: MachineRecord;
  servicedOn: string;
  nextDue: string;
  notes: string;
}

// The record as an input with the overrides laid over it; an override of undefined removes the
// field, so the core clears it.
export function machineInputFromRecord(
  record: MachineRecord,
  overrides: Partial<MachineInput> = {},
): MachineInput {
  const input: MachineInput = { name: record.name, machineType: record.machineType };
  if (record.capacity !== null) input.capacity = record.capacity;
  if (record.purchaseDate !== null) input.purchaseDate = record.purchaseDate;
  if (record.lastMaintenanceDate !== null) input.lastMaintenanceDate = record.lastMaintenanceDate;
  if (record.nextMaintenanceDate !== null) input.nextMaintenanceDate = record.nextMaintenanceDate;
  if (record.notes !== null) input.notes = record.notes;
  return { ...input, ...overrides };
}

function formFromRecord(record: MachineRecord): MachineForm {
  return {
    id: record.id,
    name: record.name,
    machineType: record.machineType,
    capacity: record.capacity ?? "",
    purchaseDate: record.purchaseDate ?? "",
    lastMaintenanceDate: record.lastMaintenanceDate ?? "",
    nextMaintenanceDate: record.nextMaintenanceDate ?? "",
    notes: record.notes ?? "",
  };
}

function inputFromForm(form: MachineForm): MachineInput {
  return {
    name: form.name.trim(),
    machineType: form.machineType.trim(),
    capacity: optionalText(form.capacity),
    purchaseDate: optionalText(form.purchaseDate),
    lastMaintenanceDate: optionalText(form.lastMaintenanceDate),
    nextMaintenanceDate: optionalText(form.nextMaintenanceDate),
    notes: optionalText(form.notes),
  };
}

export function MachinesScreen() {
  const account = useAccount();
  const { showError, setNotice } = useNotices();
  const [reload, setReload] = useState(0);
  const machines = useLatestReply(() => listMachines(), [reload]);
  const [machineForm, setMachineForm] = useState<MachineForm | null>(null);
  const [serviceForm, setServiceForm] = useState<ServiceForm | null>(null);
  const [saving, setSaving] = useState(false);

  const run = async (save: () => Promise<unknown>, close: () => void, notice: string) => {
    setSaving(true);
    try {
      await save();
      close();
      setReload((count) => count + 1);
      setNotice(notice);
    } catch (failure) {
      showError(failure);
    } finally {
      setSaving(false);
    }
  };

  const saveMachine = (form: MachineForm) => {
    const input = inputFromForm(form);
    const { id } = form;
    void run(
      () => (id ? updateMachine(id, input) : createMachine(input)),
      () => setMachineForm(null),
      id ? "Machine updated." : "Machine added.",
    );
  };

  const saveService = (form: ServiceForm) => {
    const input = machineInputFromRecord(form.machine, {
      lastMaintenanceDate: form.servicedOn,
      nextMaintenanceDate: optionalText(form.nextDue),
      notes: optionalText(form.notes),
    });
    void run(
      () => updateMachine(form.machine.id, input),
      () => setServiceForm(null),
      "Service recorded.",
    );
  };

  const openMachineForm = (form: MachineForm) => {
    setServiceForm(null);
    setMachineForm(form);
  };

  const openServiceForm = (machine: MachineRecord) => {
    setMachineForm(null);
    setServiceForm({ machine, servicedOn: shopToday(), nextDue: "", notes: machine.notes ?? "" });
  };

  const remove = async (machine: MachineRecord, reason: string) => {
    try {
      await deleteMachine(machine.id, reason);
      setReload((count) => count + 1);
      setNotice("Machine deleted.");
    } catch (failure) {
      showError(failure);
    }
  };

  const due = machines?.filter((machine) => machine.maintenanceDue).length ?? 0;
  const today = shopToday();

  return (
    <Page>
      <PageHeader
        title="Machines"
        subtitle="Keep track of when each machine was last serviced and when it is next due."
        actions={<Button onClick={() => openMachineForm(EMPTY_MACHINE_FORM)}>Add machine</Button>}
      />
      {machines ? (
        <div className={statGridClasses}>
          <StatCard label="Machines" value={machines.length} tone="neutral" />
          <StatCard
            label="Service due"
            value={due}
            tone={due > 0 ? "warn" : "good"}
            hint="Next service date is today or past"
          />
        </div>
      ) : null}
      {machineForm ? (
        <MachineFormPanel
          form={machineForm}
          today={today}
          saving={saving}
          onChange={setMachineForm}
          onSave={saveMachine}
          onCancel={() => setMachineForm(null)}
        />
      ) : null}
      {serviceForm ? (
        <PanelForm
          title="Record service"
          heading={`Record service: ${serviceForm.machine.name}`}
          onSubmit={() => saveService(serviceForm)}
        >
          <FormRow>
            <FormField label="Serviced on">
              <Input
                type="date"
                max={today}
                value={serviceForm.servicedOn}
                onChange={(event) =>
                  setServiceForm({ ...serviceForm, servicedOn: event.target.value })
                }
              />
            </FormField>
            <FormField label="Next service due">
              <Input
                type="date"
                value={serviceForm.nextDue}
                onChange={(event) =>
                  setServiceForm({ ...serviceForm, nextDue: event.target.value })
                }
              />
            </FormField>
          </FormRow>
          <FormField label="Service notes">
            <textarea
              maxLength={500}
              value={serviceForm.notes}
              onChange={(event) => setServiceForm({ ...serviceForm, notes: event.target.value })}
            />
          </FormField>
          <FormButtons save="Save service" saving={saving} onCancel={() => setServiceForm(null)} />
        </PanelForm>
      ) : null}
      <Card>
        {machines === null ? null : machines.length === 0 ? (
          <EmptyState message="No machines yet. Add your washers, dryers and irons." />
        ) : (
          <OfficeTable
            head={
              <>
                <th>Machine</th>
                <th>Type</th>
                <th>Last serviced</th>
                <th>Next service</th>
                <ActionsHeading />
              </>
            }
          >
            {machines.map((machine) => (
              <tr key={machine.id}>
                <td>
                  {machine.name}
                  {machine.capacity ? <CellNote>{machine.capacity}</CellNote> : null}
                  {machine.notes ? <CellNote>{machine.notes}</CellNote> : null}
                </td>
                <td>{machine.machineType}</td>
                <td className="whitespace-nowrap">
                  {formatOfficeDate(machine.lastMaintenanceDate)}
                </td>
                <td className="whitespace-nowrap">
                  {formatOfficeDate(machine.nextMaintenanceDate)}
                  {machine.maintenanceDue ? (
                    <>
                      {" "}
                      <ToneBadge tone="warn">Due</ToneBadge>
                    </>
                  ) : null}
                </td>
                <td>
                  <div className="flex flex-wrap gap-2">
                    <Button variant="outline" size="sm" onClick={() => openServiceForm(machine)}>
                      Record service
                    </Button>
                    <Button
                      variant="outline"
                      size="sm"
                      onClick={() => openMachineForm(formFromRecord(machine))}
                    >
                      Edit
                    </Button>
                    {account.role === "admin" ? (
                      <DeleteConfirm
                        what={`machine ${machine.name}`}
                        onConfirm={(reason) => remove(machine, reason)}
                      />
                    ) : null}
                  </div>
                </td>
              </tr>
            ))}
          </OfficeTable>
        )}
      </Card>
    </Page>
  );
}

function MachineFormPanel(
  props: FormPanelProps<MachineForm> & {
    today: string;
  },
) {
  const { form } = props;
  const field = (key: TextKeys<MachineForm>) => textField(props, key);
  return (
    <PanelForm title={form.id ? "Edit machine" : "Add machine"} onSubmit={() => props.onSave(form)}>
      <FormRow>
        <FormField label="Name">
          <Input maxLength={80} {...field("name")} />
        </FormField>
        <FormField label="Type">
          <Input maxLength={40} placeholder="Washer, Dryer, Iron" {...field("machineType")} />
        </FormField>
        <FormField label="Capacity (optional)">
          <Input maxLength={40} placeholder="12 kg" {...field("capacity")} />
        </FormField>
      </FormRow>
      <FormRow>
        <FormField label="Bought on">
          <Input type="date" max={props.today} {...field("purchaseDate")} />
        </FormField>
        <FormField label="Last serviced">
          <Input type="date" max={props.today} {...field("lastMaintenanceDate")} />
        </FormField>
        <FormField label="Next service due">
          <Input type="date" {...field("nextMaintenanceDate")} />
        </FormField>
      </FormRow>
      <FormField label="Notes (optional)">
        <textarea maxLength={500} {...field("notes")} />
      </FormField>
      <FormButtons save="Save machine" saving={props.saving} onCancel={props.onCancel} />
    </PanelForm>
  );
}
