// A mock of the bill's top and of one garment tag, drawn from the draft as it is typed. Sample
// order and customer texts stand in for a real order.
import type { ShopSettings } from "./records";

// The five terms lines every printed bill carries, shown exactly as printed.
const BILL_TERMS = [
  "अटी व शर्ती :",
  "1. रंग जाणे, अकुंचन होणे किंवा नाजूक कपड्यांचे नुकसान यासाठी आम्ही जबाबदार नाही.",
  "2. कोणतीही तक्रार कपडे घेतल्यानंतर लगेचच करावी.",
  "3. 30 दिवसानंतर न घेतलेल्या कपड्यांची जबाबदारी आमची राहणार नाही.",
  "4. नियम व अटी लागू.",
];

export function ShopSettingsPreview(props: { draft: ShopSettings }) {
  const d = props.draft;
  const name = d.shopName.trim() || "TAVOLINE";
  const address = d.shopAddress.trim();
  const phone = d.shopPhone.trim();
  const message = d.receiptMessage.trim();
  const footer = d.receiptFooter.trim().replace(/\s*\n\s*/g, " ");
  const tagLine = d.tagLine.trim();
  const tagLength = Number.isFinite(d.tagLengthMm) ? d.tagLengthMm.toFixed(1) : "—";
  return (
    <aside
      aria-label="Bill header preview"
      className="grid gap-4 rounded-lg border border-border bg-background p-4"
    >
      <div className="grid gap-1 text-center text-sm">
        <span className="text-xs uppercase tracking-wide text-muted-foreground">Bill preview</span>
        {d.printShopNameOnBill ? <strong className="text-base">{name}</strong> : null}
        {d.printShopAddress && address ? <span>{address}</span> : null}
        {d.printShopPhone && phone ? <span>Tel: {phone}</span> : null}
        {message ? <span>{message}</span> : null}
        <span className="border-t border-dashed border-border pt-1">Bill: 202610170001</span>
        <span>Customer: Meera Joshi</span>
        {d.printCustomerPhone ? <span>Phone: 98765 43210</span> : null}
        {d.printReceivedAt ? <span>Received: 16 Oct 2026</span> : null}
        <span>Particulars · Service · Qty · Rate · Amount</span>
        <span>Shirt · Wash · 2 · ₹30 · ₹60</span>
        <span>Subtotal · Total · Paid</span>
        {d.printReadyBy ? <span>Ready by: 18 Oct 2026, 5:00 PM</span> : null}
        <em>{footer || "Thank you"}</em>
        <span lang="mr" className="whitespace-pre-line text-left text-xs">
          {BILL_TERMS.join("\n")}
        </span>
      </div>
      <div className="grid gap-1 text-sm">
        <span className="text-xs uppercase tracking-wide text-muted-foreground">
          TSC tag preview · 50 mm wide × {tagLength} mm
        </span>
        <div
          data-testid="tag-preview"
          className="grid gap-0.5 rounded-md border border-dashed border-border p-3 text-left font-mono text-xs"
        >
          {d.printShopNameOnTags ? <strong>{name}</strong> : null}
          <span>Bill 202610170001</span>
          <span>Ravi Kulkarni</span>
          <span>98765 43210</span>
          <span>Shirt · Wash</span>
          <span>Piece 3/4</span>
          <span>ID 2610170001-3</span>
          {tagLine ? <em>{tagLine}</em> : null}
          <small className="text-muted-foreground">
            One 10 mm trailing feed follows the last tag out of the printer.
          </small>
        </div>
      </div>
      <small className="text-muted-foreground">
        Saved bills and tags keep their original settings so reprints match the first print.
      </small>
    </aside>
  );
}
