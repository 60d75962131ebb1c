// The bill preview on show over the page: the preview of the order being entered or of a saved
// bill. Both previews share one guard, so a second press while one loads is dropped.
import { createContext, useContext, useMemo, useRef, useState, type ReactNode } from "react";
import type { OrderInput } from "./records";
import { errorText } from "../shell/counter-client";
import { required, useNotices } from "../shell/notices";
import { useOnLock } from "../shell/session";
import { SingleFlightGuard } from "../shell/single-flight-guard";
import { counterPreviewDraftBill, counterPreviewOrderBill } from "./bill-preview-commands";
import type { PrintLayout } from "./print-layout-records";

export interface BillPreview {
  title: string;
  layout: PrintLayout;
  // Set for a saved order's bill only: the dialog offers printing for it.
  order?: { orderId: string; orderNumber: string };
}

interface Previews {
  preview: BillPreview | null;
  closePreview: () => void;
  previewDraftBill: (input: OrderInput) => Promise<void>;
  previewSavedBill: (orderId: string, orderNumber: string) => Promise<void>;
}

const PreviewContext = createContext<Previews | null>(null);

export function PreviewProvider(props: { children: ReactNode }) {
  const { setError } = useNotices();
  const [preview, setPreview] = useState<BillPreview | null>(null);
  const guard = useRef(new SingleFlightGuard()).current;

  useOnLock(() => setPreview(null));

  const value = useMemo<Previews>(
    () => ({
      preview,
      closePreview: () => setPreview(null),
      previewDraftBill: (input) =>
        guard.run(async () => {
          try {
            const layout = await counterPreviewDraftBill(input);
            setPreview({ title: "Bill preview", layout });
          } catch (refusal) {
            setError(errorText(refusal));
          }
        }),
      previewSavedBill: (orderId, orderNumber) =>
        guard.run(async () => {
          try {
            const layout = await counterPreviewOrderBill(orderId);
            setPreview({ title: `Bill ${orderNumber}`, layout, order: { orderId, orderNumber } });
          } catch (refusal) {
            setError(errorText(refusal));
          }
        }),
    }),
    [preview, guard, setError],
  );
  return <PreviewContext.Provider value={value}>{props.children}</PreviewContext.Provider>;
}

export function usePreview(): Previews {
  return required(useContext(PreviewContext), "usePreview");
}
