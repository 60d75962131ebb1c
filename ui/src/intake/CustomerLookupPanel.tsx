// The customer at the top of the order screen. While the user types, saved customers that match
// are offered; picking one ties the order to it until the name or phone is typed in again. The
// panel writes nothing: the core finds or creates the customer when the order is saved.
import { useEffect, useState } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { Input } from "../primitives/input";
import { useDebouncedRequest } from "../shell/use-debounced-request";
import { FormField } from "../shell/widgets/FormField";
import { customerSearchText, pickCustomer, typeCustomerField } from "./customer-lookup-model";
import type { DraftCustomer } from "./order-draft";
import type { CustomerMatch } from "../orders/records";

export const LOOKUP_DELAY_MS = 250;

// The matches of the search text, asked 250 ms after it last changed; a reply for an older text
// is dropped. A failure keeps the matches shown and only sets the error.
function useCustomerMatches(
  searchText: string,
  search: (text: string) => Promise<CustomerMatch[]>,
) {
  const [matches, setMatches] = useState<CustomerMatch[]>([]);
  const [lookupError, setLookupError] = useState("");
  useEffect(() => {
    if (searchText === "") setMatches([]);
  }, [searchText]);
  useDebouncedRequest(
    searchText === "" ? null : searchText,
    LOOKUP_DELAY_MS,
    () => search(searchText),
    (found) => {
      setMatches(found);
      setLookupError("");
    },
    setLookupError,
  );
  return { matches, setMatches, lookupError };
}

export function CustomerLookupPanel(props: {
  customer: DraftCustomer;
  onChange: (customer: DraftCustomer) => void;
  search: (text: string) => Promise<CustomerMatch[]>;
}) {
  const { customer, onChange } = props;
  const { matches, setMatches, lookupError } = useCustomerMatches(
    customerSearchText(customer),
    props.search,
  );
  return (
    <Card className="grid gap-3" aria-label="Customer">
      <div>
        <h2 className="m-0 text-lg font-bold">Customer</h2>
        <p className="m-0 text-counter-quiet-ink">
          Look up by mobile or name, or add a new customer
        </p>
      </div>
      <div className="grid gap-3 sm:grid-cols-2">
        <FormField label="Name">
          <Input
            maxLength={100}
            placeholder="Customer name"
            autoComplete="name"
            value={customer.name}
            onChange={(event) => onChange(typeCustomerField(customer, "name", event.target.value))}
          />
        </FormField>
        <FormField label="Mobile number">
          <Input
            maxLength={20}
            type="tel"
            inputMode="tel"
            placeholder="10-digit mobile"
            autoComplete="tel"
            value={customer.phone}
            onChange={(event) => onChange(typeCustomerField(customer, "phone", event.target.value))}
          />
        </FormField>
      </div>
      <FormField label="Address (optional)">
        <Input
          maxLength={300}
          autoComplete="street-address"
          readOnly={customer.addressLocked}
          value={customer.address}
          onChange={(event) => onChange({ ...customer, address: event.target.value })}
        />
      </FormField>
      {customer.addressLocked ? (
        <p className="m-0 text-counter-quiet-ink">
          This is the saved address. Correct it on the Customers screen.
        </p>
      ) : null}
      {matches.length > 0 ? (
        <ul aria-label="Matching customers" className="m-0 grid list-none gap-2 p-0">
          {matches.map((match) => (
            <li key={match.id}>
              <Button
                variant={customer.customerId === match.id ? "secondary" : "outline"}
                className="min-h-12 w-full justify-start"
                aria-pressed={customer.customerId === match.id}
                onClick={() => {
                  onChange(pickCustomer(match));
                  setMatches([]);
                }}
              >
                <strong>{match.name}</strong>
                <span>{match.phone}</span>
              </Button>
            </li>
          ))}
        </ul>
      ) : null}
      {lookupError ? (
        <p role="status" className="m-0 text-counter-warn-ink">
          Customer lookup unavailable; enter details manually.
        </p>
      ) : null}
    </Card>
  );
}
