// The bill preview over the page: each laid-out page drawn as a picture in the page's own points,
// scaled to the dialog's width.
import { useId } from "react";
import { Button } from "../primitives/button";
import { Dialog, DialogFooter, DialogHeader, DialogTitle } from "../primitives/dialog";
import { usePrintActions } from "../orders/use-print-actions";
import { usePreview } from "../orders/bill-preview";
import type { LayoutPage, PrintLayout } from "../orders/print-layout-records";

const FONT_FAMILY = "'Segoe UI', Arial, sans-serif";
// A text's yPt is the top of its line; SVG places text by its baseline.
const BASELINE = 0.85;

function BillPage(props: { layout: PrintLayout; page: LayoutPage; number: number }) {
  const { widthPt, heightPt, pages } = props.layout;
  return (
    <svg
      role="img"
      aria-label={`Bill page ${props.number} of ${pages.length}`}
      viewBox={`0 0 ${widthPt} ${heightPt}`}
      className="block h-auto w-full shrink-0"
    >
      <rect
        x={0}
        y={0}
        width={widthPt}
        height={heightPt}
        className="fill-counter-surface stroke-counter-preview-edge"
        strokeWidth={1}
      />
      {props.page.rules.map((rule, index) => (
        <line
          key={`r${index}`}
          x1={rule.x1Pt}
          x2={rule.x2Pt}
          y1={rule.yPt}
          y2={rule.yPt}
          className="stroke-counter-preview-rule"
          strokeWidth={0.5}
        />
      ))}
      {props.page.lines.map((line, index) => (
        <text
          key={`t${index}`}
          x={line.xPt}
          y={line.yPt + line.sizePt * BASELINE}
          fontSize={line.sizePt}
          fontWeight={line.bold ? 700 : 400}
          fontFamily={FONT_FAMILY}
          className="fill-counter-preview-ink"
        >
          {line.text}
        </text>
      ))}
    </svg>
  );
}

// Drawn once at the root; shows whichever preview is open. A saved order's bill can be printed
// from here: the dialog closes first, then the bill is reprinted as from the order's page.
export function BillPreviewDialog() {
  const { preview, closePreview } = usePreview();
  const { reprintBill } = usePrintActions();
  const titleId = useId();
  const order = preview?.order;
  return (
    <Dialog open={preview !== null} onClose={closePreview} aria-labelledby={titleId}>
      {preview ? (
        <>
          <DialogHeader>
            <DialogTitle id={titleId}>{preview.title}</DialogTitle>
            <p className="m-0 text-sm text-counter-quiet-ink">
              This is how the bill will print. Spacing on paper can differ a little.
            </p>
          </DialogHeader>
          <div className="flex max-h-[60vh] flex-col gap-3 overflow-y-auto">
            {preview.layout.pages.map((page, index) => (
              <BillPage key={index} layout={preview.layout} page={page} number={index + 1} />
            ))}
          </div>
          <DialogFooter>
            {order ? (
              <Button
                onClick={() => {
                  closePreview();
                  void reprintBill(order);
                }}
              >
                Print this bill
              </Button>
            ) : null}
            <Button variant="outline" autoFocus onClick={closePreview}>
              Close
            </Button>
          </DialogFooter>
        </>
      ) : null}
    </Dialog>
  );
}
