// The print progress of the open order: each of its jobs with what its state allows, and the
// reprint of saved outputs (the bill, or tags of chosen pieces only).
import { Printer } from "lucide-react";
import type { OrderDetail } from "../orders/records";
import type { PrintJobRecord } from "../orders/print-records";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { useNavigation } from "../shell/navigation-context";
import { PageHeader } from "../shell/widgets/PageHeader";
import { useOpenOrder } from "../orders/open-order";
import { JobList, type JobActionTexts } from "./JobList";
import { usePrinting } from "../orders/print-jobs";
import { jobsOfOrder, readyByText } from "../orders/print-job-texts";
import { usePrintActions } from "../orders/use-print-actions";
import { Page } from "../primitives/page";

const UNCERTAIN_WARNINGS = {
  tags: "Some tags may already be printed. To avoid duplicates, use Reprint selected tags below to print only the missing tags.",
  bill: "This job may already have printed. Check the printer output first; reprinting can create a duplicate.",
};

const title = (job: PrintJobRecord) => (
  <span className="inline-flex items-center gap-2 font-semibold">
    <Printer size={18} aria-hidden="true" />
    {job.kind === "bill" ? "Canon customer bill" : "TSC garment tags"}
  </span>
);

const texts = (job: PrintJobRecord): JobActionTexts => ({
  resume: `Resume ${job.kind}`,
  retry: `Retry ${job.kind === "bill" ? "bill" : "tags"}`,
  review: `Review uncertain ${job.kind} job`,
  confirm: `Confirm reprint of ${job.kind}`,
  warning: job.kind === "tags" ? UNCERTAIN_WARNINGS.tags : UNCERTAIN_WARNINGS.bill,
});

export function OrderPrintStatusScreen() {
  const { openOrder } = useOpenOrder();
  const { goTo } = useNavigation();
  const { printJobs } = usePrinting();
  if (!openOrder) return null;

  return (
    <Page>
      <div>
        <Button variant="outline" onClick={() => goTo("detail")}>
          ← Order
        </Button>
      </div>
      <PageHeader
        title={`${openOrder.orderNumber} · Print progress`}
        subtitle={readyByText(openOrder.promisedAt)}
      />
      <Card>
        <JobList jobs={jobsOfOrder(printJobs, openOrder)} title={title} texts={texts} />
      </Card>
      <ReprintSection order={openOrder} />
    </Page>
  );
}

function ReprintSection(props: { order: OrderDetail }) {
  const { order } = props;
  const { reprint, setReprint } = usePrinting();
  const { reprintBill, reprintTags } = usePrintActions();
  const tagged = order.pieces.filter((piece) => piece.tagged);
  const toggle = (shortId: string) =>
    setReprint((state) => ({
      ...state,
      selected: state.selected.includes(shortId)
        ? state.selected.filter((chosen) => chosen !== shortId)
        : [...state.selected, shortId],
    }));

  return (
    <Card className="flex flex-col gap-3">
      <h2>Reprint saved output</h2>
      <div>
        <Button variant="outline" disabled={reprint.busy} onClick={() => void reprintBill(order)}>
          Reprint customer bill
        </Button>
      </div>
      {tagged.length === 0 ? (
        <p className="m-0">No tags needed for this order.</p>
      ) : (
        <>
          <p className="m-0">
            Select only the physical pieces that need replacement tags. IDs and saved
            garment/service details are reused.
          </p>
          <div className="flex flex-col gap-1">
            {tagged.map((piece) => (
              <label key={piece.shortId} className="flex items-center gap-2">
                <input
                  type="checkbox"
                  checked={reprint.selected.includes(piece.shortId)}
                  onChange={() => toggle(piece.shortId)}
                />
                <span>
                  <strong>{piece.shortId}</strong> · {piece.garment} / {piece.service}{" "}
                  <small>
                    {piece.position}/{piece.total}
                  </small>
                </span>
              </label>
            ))}
          </div>
          <div>
            <Button
              disabled={reprint.busy || reprint.selected.length === 0}
              onClick={() => void reprintTags(order, reprint.selected)}
            >
              Reprint selected tags ({reprint.selected.length})
            </Button>
          </div>
        </>
      )}
    </Card>
  );
}
