import { useCallback, useEffect, useRef, useState } from "react";
import { counterSearchCustomers } from "../orders/commands";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { parsePercentBp, percentText } from "../shell/format/money";
import { useNotices } from "../shell/notices";
import { counterListDiscounts, counterSetDiscount } from "./commands";
import type { DiscountRule } from "./records";

const PERCENT_TEXT = "Enter a percentage from 0 to 100 with at most two decimals.";
// A shop-wide discount above this many basis points needs a tick that it applies to everyone.
const ACKNOWLEDGE_ABOVE_BP = 5000;

interface CustomerMatch {
  id: string;
  name: string;
  phone: string;
}

const inputClass = "h-9 px-2 text-sm font-normal";

// The Discounts tab: the shop-wide rule, one customer's rule, and customer rules switched off and
// on. The rules are read each time the tab is shown.
export function DiscountsTab() {
  const { showError, setError, setNotice } = useNotices();
  const [rules, setRules] = useState<DiscountRule[]>([]);
  const [shopPercent, setShopPercent] = useState("");
  const [shopLabel, setShopLabel] = useState("");
  const [shopActive, setShopActive] = useState(true);
  const [acknowledged, setAcknowledged] = useState(false);
  const [search, setSearch] = useState("");
  const [matches, setMatches] = useState<CustomerMatch[]>([]);
  const [selected, setSelected] = useState<CustomerMatch | null>(null);
  const [customerPercent, setCustomerPercent] = useState("");
  const [customerLabel, setCustomerLabel] = useState("");
  const searchTurn = useRef(0);

  const reload = useCallback(async () => {
    const listed = await counterListDiscounts();
    setRules(listed);
    const all = listed.find((rule) => rule.scope === "all");
    setShopPercent(all ? percentText(all.percentBp) : "");
    setShopLabel(all?.label ?? "");
    setShopActive(all ? all.active : true);
    setAcknowledged(false);
  }, []);

  useEffect(() => {
    reload().catch(showError);
  }, [reload, showError]);

  useEffect(() => {
    const turn = ++searchTurn.current;
    const query = search.trim();
    if (selected || query.length < 3) {
      setMatches([]);
      return;
    }
    const timer = window.setTimeout(() => {
      counterSearchCustomers(query).then(
        (found) => {
          if (turn === searchTurn.current) setMatches(found as unknown as CustomerMatch[]);
        },
        (failure) => {
          if (turn === searchTurn.current) showError(failure);
        },
      );
    }, 250);
    return () => window.clearTimeout(timer);
  }, [search, selected, showError]);

  const shopBp = parsePercentBp(shopPercent);
  const needsAcknowledgement = shopActive && shopBp !== null && shopBp > ACKNOWLEDGE_ABOVE_BP;

  const saveRule = async (
    customerId: string | null,
    percent: string,
    active: boolean,
    label: string,
  ): Promise<boolean> => {
    const bp = parsePercentBp(percent);
    if (bp === null) {
      setError(PERCENT_TEXT);
      return false;
    }
    try {
      await counterSetDiscount(customerId, bp, active, label);
      await reload();
      setNotice("Discount saved. It applies automatically to new orders.");
      return true;
    } catch (failure) {
      showError(failure);
      return false;
    }
  };

  const saveCustomer = async () => {
    if (!selected) return;
    if (await saveRule(selected.id, customerPercent, true, customerLabel)) {
      setSelected(null);
      setSearch("");
      setCustomerPercent("");
      setCustomerLabel("");
    }
  };

  const customerRules = rules.filter((rule) => rule.scope === "customer");

  return (
    <div className="flex flex-col gap-5">
      <p className="text-sm">
        Discounts are applied automatically when an order is quoted; staff cannot change them. A
        customer&apos;s own percentage replaces the shop-wide one (use 0 for no discount).
      </p>
      <section aria-label="All customers" className="flex flex-col gap-2">
        <h2 className="text-base font-semibold">All customers</h2>
        <div className="flex flex-wrap items-end gap-3">
          <label className="flex flex-col gap-1 text-sm font-semibold">
            Shop-wide discount %
            <Input
              className={inputClass}
              inputMode="decimal"
              placeholder="0"
              value={shopPercent}
              onChange={(e) => {
                setShopPercent(e.target.value);
                setAcknowledged(false);
              }}
            />
          </label>
          <label className="flex flex-col gap-1 text-sm font-semibold">
            Label (optional)
            <Input
              className={inputClass}
              value={shopLabel}
              onChange={(e) => setShopLabel(e.target.value)}
            />
          </label>
          <label className="flex items-center gap-1 text-sm">
            <input
              type="checkbox"
              aria-label="Shop-wide discount active"
              checked={shopActive}
              onChange={(e) => setShopActive(e.target.checked)}
            />{" "}
            Active
          </label>
        </div>
        {needsAcknowledgement ? (
          <label className="flex items-center gap-1 text-sm">
            <input
              type="checkbox"
              checked={acknowledged}
              onChange={(e) => setAcknowledged(e.target.checked)}
            />{" "}
            I understand this applies to every customer
          </label>
        ) : null}
        <div>
          <Button
            disabled={needsAcknowledgement && !acknowledged}
            onClick={() => void saveRule(null, shopPercent, shopActive, shopLabel)}
          >
            Save shop-wide discount
          </Button>
        </div>
      </section>
      <section aria-label="Specific customer" className="flex flex-col gap-2">
        <h2 className="text-base font-semibold">Specific customer</h2>
        <label className="flex flex-col gap-1 text-sm font-semibold">
          Customer name or mobile
          <Input
            className={inputClass}
            placeholder="Search by name or mobile number"
            value={search}
            onChange={(e) => {
              setSearch(e.target.value);
              setSelected(null);
            }}
          />
        </label>
        {matches.length > 0 ? (
          <ul aria-label="Matching customers" className="flex flex-col gap-1">
            {matches.map((match) => (
              <li key={match.id}>
                <Button
                  variant="outline"
                  size="sm"
                  onClick={() => {
                    setSelected(match);
                    setSearch(match.phone);
                    setMatches([]);
                  }}
                >
                  <strong>{match.name}</strong> {match.phone}
                </Button>
              </li>
            ))}
          </ul>
        ) : null}
        {selected ? (
          <p className="text-sm">
            Selected: <strong>{selected.name}</strong> ({selected.phone})
          </p>
        ) : null}
        <div className="flex flex-wrap items-end gap-3">
          <label className="flex flex-col gap-1 text-sm font-semibold">
            Discount %
            <Input
              className={inputClass}
              inputMode="decimal"
              placeholder="0"
              value={customerPercent}
              onChange={(e) => setCustomerPercent(e.target.value)}
            />
          </label>
          <label className="flex flex-col gap-1 text-sm font-semibold">
            Label (optional)
            <Input
              className={inputClass}
              value={customerLabel}
              onChange={(e) => setCustomerLabel(e.target.value)}
            />
          </label>
          <Button disabled={!selected} onClick={() => void saveCustomer()}>
            Save customer discount
          </Button>
        </div>
      </section>
      <section aria-label="Customer discounts" className="flex flex-col gap-2">
        <h2 className="text-base font-semibold">Customer discounts</h2>
        {customerRules.length === 0 ? (
          <p className="text-sm">No customer-specific discounts.</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {customerRules.map((rule) => (
              <li
                key={rule.id}
                data-slot="discount-rule"
                className="flex items-center gap-3 text-sm"
              >
                <span>
                  <strong>{rule.customerName}</strong> · {rule.customerPhone} ·{" "}
                  {percentText(rule.percentBp)}%{rule.label ? ` · ${rule.label}` : ""} ·{" "}
                  {rule.active ? "Active" : "Off"}
                </span>
                <Button
                  variant="outline"
                  size="sm"
                  onClick={() =>
                    void saveRule(
                      rule.customerId,
                      percentText(rule.percentBp),
                      !rule.active,
                      rule.label,
                    )
                  }
                >
                  {rule.active ? "Turn off" : "Turn on"}
                </Button>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
