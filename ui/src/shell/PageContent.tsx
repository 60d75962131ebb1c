import { AdminScreen } from "./admin/AdminScreen";
import type { SalesInitialView } from "./CounterApp";
import { isSection, mayOpen, sectionOf, type PageId } from "./navigation";
import { OrderPageFrame, PendingSection } from "./PendingSection";
import type {
  CatalogueSnapshot,
  CounterAccount,
  OrderDetail,
  PrinterInfo,
  PrintJobRecord,
} from "./records";
import type { BillPreview, ReprintState, RootFlows } from "./use-root-flows";

export interface PageContentProps {
  page: PageId;
  account: CounterAccount;
  busy: boolean;
  catalogue: CatalogueSnapshot | null;
  openOrder: OrderDetail | null;
  salesView: SalesInitialView | null;
  printers: PrinterInfo[];
  onCatalogue: (catalogue: CatalogueSnapshot) => void;
  onReloadPrinters: () => void;
  onError: (failure: unknown) => void;
  onNotice: (text: string) => void;
  onOpenOrder: (orderId: string) => Promise<void>;
  onOpenSales: (view: SalesInitialView) => void;
  onRestoreStaged: () => void;
  // Handed on to the order, order-detail, print-queue, preview and order-list screens as they
  // arrive.
  printJobs: PrintJobRecord[];
  preview: BillPreview | null;
  reprint: ReprintState;
  flows: RootFlows;
}

export function PageContent(props: PageContentProps) {
  const { page, account } = props;
  if (page === "detail" || page === "prints") {
    return props.openOrder ? (
      <PendingSection title={`Order ${props.openOrder.orderNumber}`} />
    ) : null;
  }
  if (page === "order") return <OrderPageFrame busy={props.busy} />;
  if (!isSection(page) || !mayOpen(page, account.role)) return null;
  if (page === "admin") {
    return (
      <AdminScreen
        catalogue={props.catalogue}
        onCatalogue={props.onCatalogue}
        printers={props.printers}
        onReloadPrinters={props.onReloadPrinters}
        onError={props.onError}
        onNotice={props.onNotice}
        onRestoreStaged={props.onRestoreStaged}
      />
    );
  }
  return <PendingSection title={sectionOf(page).label} />;
}
