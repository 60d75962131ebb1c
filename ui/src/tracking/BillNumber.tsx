import { splitBillNumber } from "./pickup";

// A twelve-digit bill number leads with the day's sequence; the date before it stays small.
export function BillNumber(props: { value: string }) {
  const parts = splitBillNumber(props.value);
  if (!parts) return <span className="text-[16px] font-bold">{props.value}</span>;
  return (
    <span>
      <span className="text-[12px] font-medium text-counter-quiet-ink">{parts[0]}</span>
      <span className="text-[24px] font-extrabold">{parts[1]}</span>
    </span>
  );
}
