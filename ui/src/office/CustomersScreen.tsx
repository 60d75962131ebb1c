// The customer directory: a search on every keystroke, each customer's figures and recent orders,
// the add and edit form, and (for the administrator) deleting a customer with a reason.
import { useState } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { cn } from "../primitives/cn";
import { Input } from "../primitives/input";
import { Select } from "../primitives/select";
import { formatInr } from "../shell/format/money";
import { useNotices } from "../shell/notices";
import { useAccount } from "../shell/session";
import { DeleteConfirm } from "../shell/widgets/DeleteConfirm";
import { EmptyState } from "../shell/widgets/EmptyState";
import { FormField } from "../shell/widgets/FormField";
import { PageHeader } from "../shell/widgets/PageHeader";
import { useOpenOrder } from "../tracking/open-order";
import {
  createCustomer,
  deleteCustomer,
  formatOfficeDate,
  getCustomer,
  keyLabel,
  listCustomers,
  optionalText,
  updateCustomer,
} from "./office-client";
import {
  CellNote,
  FormButtons,
  FormRow,
  NUMBER_CELL,
  OfficeTable,
  PanelForm,
  ToneBadge,
  type FormPanelProps,
  type TextKeys,
  textField,
} from "./OfficeTable";
import type { CustomerDetail, CustomerFields, CustomerRecord } from "./records";
import { useLatestReply } from "./use-latest-reply";
import { Page } from "../primitives/page";

const LIST_SIZE = 100;

export const CUSTOMER_TYPES: ReadonlyArray<[string, string]> = [
  ["regular", "Regular"],
  ["student", "Student"],
  ["hostel", "Hostel"],
  ["other", "Other"],
];

const typeLabel = (type: string) => CUSTOMER_TYPES.find(([key]) => key === type)?.[1] ?? type;

interface CustomerFormState {
  id?: string;
  name: string;
  phone: string;
  alternatePhone: string;
  address: string;
  customerType: string;
  notes: string;
  lockIdentity: boolean;
}

const NEW_CUSTOMER: CustomerFormState = {
  name: "",
  phone: "",
  alternatePhone: "",
  address: "",
  customerType: "regular",
  notes: "",
  lockIdentity: false,
};

function fieldsFromForm(form: CustomerFormState): CustomerFields {
  return {
    name: form.name.trim(),
    phone: form.phone.trim(),
    alternatePhone: optionalText(form.alternatePhone),
    address: optionalText(form.address),
    customerType: form.customerType,
    notes: optionalText(form.notes),
  };
}

export function CustomersScreen() {
  const account = useAccount();
  const { showError, setNotice } = useNotices();
  const { openOrderById } = useOpenOrder();
  const [search, setSearch] = useState("");
  const [selected, setSelected] = useState<string | null>(null);
  const [form, setForm] = useState<CustomerFormState | null>(null);
  const [saving, setSaving] = useState(false);
  const [reload, setReload] = useState(0);
  const customers = useLatestReply(
    () => listCustomers(search.trim(), 0, LIST_SIZE),
    [search, reload],
  );
  const detail = useLatestReply(
    () => (selected ? getCustomer(selected) : null),
    [selected, reload],
  );

  const choose = (id: string) => {
    setForm(null);
    setSelected(id);
  };

  const save = async (state: CustomerFormState) => {
    const input = fieldsFromForm(state);
    setSaving(true);
    try {
      const saved = state.id ? await updateCustomer(state.id, input) : await createCustomer(input);
      setForm(null);
      setSelected(saved.id);
      setReload((count) => count + 1);
      setNotice(state.id ? "Customer updated." : "Customer added.");
    } catch (failure) {
      showError(failure);
    } finally {
      setSaving(false);
    }
  };

  const edit = (customer: CustomerRecord) =>
    setForm({
      id: customer.id,
      name: customer.name,
      phone: customer.phone,
      alternatePhone: customer.alternatePhone ?? "",
      address: customer.address ?? "",
      customerType: customer.customerType,
      notes: customer.notes ?? "",
      lockIdentity: customer.hasDiscountRule && account.role !== "admin",
    });

  const remove = async (customer: CustomerRecord, reason: string) => {
    try {
      await deleteCustomer(customer.id, reason);
      setSelected(null);
      setReload((count) => count + 1);
      setNotice("Customer deleted.");
    } catch (failure) {
      showError(failure);
    }
  };

  const shownDetail = !form && selected ? detail : null;
  const side = form ? (
    <CustomerForm
      form={form}
      saving={saving}
      onChange={setForm}
      onSave={(state) => void save(state)}
      onCancel={() => setForm(null)}
    />
  ) : shownDetail ? (
    <CustomerDetailPanel
      detail={shownDetail}
      isAdmin={account.role === "admin"}
      onEdit={edit}
      onDelete={remove}
      onOpenOrder={(id) => void openOrderById(id)}
    />
  ) : null;

  return (
    <Page>
      <PageHeader
        title="Customers"
        subtitle="Everyone who has left laundry with you, with what they have billed."
        actions={
          <Button
            onClick={() => {
              setSelected(null);
              setForm({ ...NEW_CUSTOMER });
            }}
          >
            Add customer
          </Button>
        }
      />
      <Card>
        <FormField label="Search customers">
          <Input
            maxLength={100}
            placeholder="Name, mobile number or customer code"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </FormField>
      </Card>
      <div
        className={cn(
          "grid items-start gap-5",
          side && "min-[961px]:grid-cols-[minmax(0,1fr)_clamp(400px,34vw,500px)]",
        )}
      >
        <Card>
          {customers === null ? null : customers.length === 0 ? (
            <EmptyState
              message={
                search.trim() !== ""
                  ? "No customer matches that search."
                  : "No customers yet. They are added automatically with their first order, or add one here."
              }
            />
          ) : (
            <>
              <OfficeTable
                head={
                  <>
                    <th>Name</th>
                    <th>Mobile</th>
                    <th className={NUMBER_CELL}>Orders</th>
                    <th className={NUMBER_CELL}>Billed</th>
                    <th>Last order</th>
                  </>
                }
              >
                {customers.map((customer) => (
                  <tr
                    key={customer.id}
                    className={cn(customer.id === selected && "bg-counter-chosen")}
                  >
                    <td>
                      <Button
                        variant="link"
                        className="h-auto p-0"
                        onClick={() => choose(customer.id)}
                      >
                        {customer.name}
                      </Button>
                      {customer.hasDiscountRule ? (
                        <>
                          {" "}
                          <ToneBadge tone="good">Discount</ToneBadge>
                        </>
                      ) : null}
                    </td>
                    <td>{customer.phone}</td>
                    <td className={NUMBER_CELL}>{customer.orderCount}</td>
                    <td className={NUMBER_CELL}>{formatInr(customer.billedMinor)}</td>
                    <td className="whitespace-nowrap">{formatOfficeDate(customer.lastOrderAt)}</td>
                  </tr>
                ))}
              </OfficeTable>
              {customers.length === LIST_SIZE ? (
                <CellNote>{`Showing the first ${LIST_SIZE} customers. Search to narrow the list.`}</CellNote>
              ) : null}
            </>
          )}
        </Card>
        {side}
      </div>
    </Page>
  );
}

function CustomerForm(props: FormPanelProps<CustomerFormState>) {
  const { form } = props;
  const field = (key: TextKeys<CustomerFormState>) => textField(props, key);
  return (
    <PanelForm
      title={form.id ? "Edit customer" : "Add customer"}
      onSubmit={() => props.onSave(form)}
    >
      <FormField label="Name">
        <Input maxLength={100} disabled={form.lockIdentity} {...field("name")} />
      </FormField>
      <FormField label="Mobile number">
        <Input type="tel" inputMode="tel" disabled={form.lockIdentity} {...field("phone")} />
      </FormField>
      {form.lockIdentity ? (
        <CellNote>
          This customer has a discount, so only the administrator can change the name or mobile
          number.
        </CellNote>
      ) : null}
      <FormField label="Alternate mobile (optional)">
        <Input type="tel" inputMode="tel" {...field("alternatePhone")} />
      </FormField>
      <FormField label="Customer type">
        <Select {...field("customerType")}>
          {CUSTOMER_TYPES.map(([key, label]) => (
            <option key={key} value={key}>
              {label}
            </option>
          ))}
        </Select>
      </FormField>
      <FormField label="Address (optional)">
        <Input maxLength={300} {...field("address")} />
      </FormField>
      <FormField label="Notes (optional)">
        <textarea maxLength={500} {...field("notes")} />
      </FormField>
      <FormButtons save="Save customer" saving={props.saving} onCancel={props.onCancel} />
    </PanelForm>
  );
}

function CustomerDetailPanel(props: {
  detail: CustomerDetail;
  isAdmin: boolean;
  onEdit: (customer: CustomerRecord) => void;
  onDelete: (customer: CustomerRecord, reason: string) => Promise<void>;
  onOpenOrder: (orderId: string) => void;
}) {
  const { customer, recentOrders } = props.detail;
  const facts: Array<[string, string | null]> = [
    ["Mobile", customer.phone],
    ["Alternate", customer.alternatePhone],
    ["Address", customer.address],
    ["Notes", customer.notes],
    ["Orders", String(customer.orderCount)],
    ["Billed", formatInr(customer.billedMinor)],
    ["Last order", formatOfficeDate(customer.lastOrderAt)],
  ];
  return (
    <Card className="grid gap-4" aria-label={customer.name} role="region">
      <div>
        <h2>{customer.name}</h2>
        <CellNote>{`${customer.customerCode} · ${typeLabel(customer.customerType)}`}</CellNote>
      </div>
      <dl className="grid grid-cols-[auto_minmax(0,1fr)] gap-x-4 gap-y-1 text-sm">
        {facts
          .filter(([, value]) => value)
          .map(([label, value]) => (
            <div key={label} className="contents">
              <dt className="font-semibold text-muted-foreground">{label}</dt>
              <dd className="whitespace-pre-line">{value}</dd>
            </div>
          ))}
      </dl>
      <CellNote>Billed leaves out cancelled orders.</CellNote>
      {customer.hasDiscountRule ? (
        <CellNote>This customer has an automatic discount set by the administrator.</CellNote>
      ) : null}
      <h3 className="font-semibold">Recent orders</h3>
      {recentOrders.length === 0 ? (
        <EmptyState message="No orders yet." />
      ) : (
        <OfficeTable
          head={
            <>
              <th>Bill</th>
              <th>Date</th>
              <th>Status</th>
              <th className={NUMBER_CELL}>Total</th>
              <th className={NUMBER_CELL}>Balance</th>
            </>
          }
        >
          {recentOrders.map((order) => (
            <tr key={order.id}>
              <td>
                <Button
                  variant="link"
                  className="h-auto p-0"
                  onClick={() => props.onOpenOrder(order.id)}
                >
                  {order.orderNumber}
                </Button>
              </td>
              <td className="whitespace-nowrap">{formatOfficeDate(order.receivedAt)}</td>
              <td>{keyLabel(order.status)}</td>
              <td className={NUMBER_CELL}>{formatInr(order.totalMinor)}</td>
              <td className={NUMBER_CELL}>{formatInr(order.balanceMinor)}</td>
            </tr>
          ))}
        </OfficeTable>
      )}
      <FormRow>
        <Button variant="outline" onClick={() => props.onEdit(customer)}>
          Edit
        </Button>
        {props.isAdmin ? (
          <DeleteConfirm
            what={`customer ${customer.name}`}
            onConfirm={(reason) => props.onDelete(customer, reason)}
          />
        ) : null}
      </FormRow>
      {props.isAdmin && customer.orderCount > 0 ? (
        <CellNote>A customer with orders cannot be deleted; orders are never deleted.</CellNote>
      ) : null}
    </Card>
  );
}
