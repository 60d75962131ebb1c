import { splitBillNumber } from "./pickup";

// A twelve-digit bill number leads with the day's sequence; the date before it stays small.
export function BillNumber(props: { value: string }) {
  const parts = splitBillNumber(props.value);
  if (!parts) return <span className="counter-bill-whole">{props.value}</span>;
  return (
    <span className="counter-bill-number">
      <span className="counter-bill-date">{parts[0]}</span>
      <span className="counter-bill-sequence">{parts[1]}</span>
    </span>
  );
}
