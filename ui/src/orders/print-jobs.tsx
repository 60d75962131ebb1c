// The print-job list shown by the print queue and the print-progress page, the printer list of
// the Printers tab, and the tag-reprint state. The list follows the session: loaded for all orders
// whenever someone signs in, emptied at lock, and reloaded on arriving at the print queue by a
// choice or by Back (not by the root's own moves).
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useState,
  type Dispatch,
  type ReactNode,
  type SetStateAction,
} from "react";
import { useNavigation, useArrival } from "../shell/navigation-context";
import { required, useNotices } from "../shell/notices";
import { useOnLock, useSession } from "../shell/session";
import { counterEnumeratePrinters, counterListPrintJobs } from "./print-commands";
import type { PrinterInfo, PrintJobRecord } from "./print-records";

// The pieces picked for a tag reprint, whether a reprint runs, and the request key of each
// reprint that has not yet printed, so that pressing it again resumes the same request.
export interface ReprintState {
  selected: string[];
  busy: boolean;
  keys: Record<string, string>;
}

export const EMPTY_REPRINT: ReprintState = { selected: [], busy: false, keys: {} };

interface Printing {
  printJobs: PrintJobRecord[];
  setPrintJobs: (jobs: PrintJobRecord[]) => void;
  loadPrintJobs: (orderId?: string) => Promise<unknown>;
  printers: PrinterInfo[];
  // Reads the installed printers again and shows them on the Admin page.
  reloadPrinters: () => void;
  reprint: ReprintState;
  setReprint: Dispatch<SetStateAction<ReprintState>>;
}

const PrintingContext = createContext<Printing | null>(null);

export function PrintingProvider(props: { children: ReactNode }) {
  const { showError } = useNotices();
  const { account } = useSession();
  const { goTo } = useNavigation();
  const [printJobs, setPrintJobs] = useState<PrintJobRecord[]>([]);
  const [printers, setPrinters] = useState<PrinterInfo[]>([]);
  const [reprint, setReprint] = useState<ReprintState>(EMPTY_REPRINT);

  const loadPrintJobs = useCallback(
    (orderId?: string) => counterListPrintJobs(orderId).then(setPrintJobs, showError),
    [showError],
  );

  useEffect(() => {
    if (account) void loadPrintJobs();
  }, [account, loadPrintJobs]);

  useOnLock(() => {
    setPrintJobs([]);
    setReprint((state) => ({ ...state, selected: [] }));
  });

  useArrival(({ page, by }) => {
    if (page === "queue" && by !== "step") void loadPrintJobs();
  });

  const reloadPrinters = useCallback(() => {
    counterEnumeratePrinters().then((list) => {
      setPrinters(list);
      goTo("admin");
    }, showError);
  }, [goTo, showError]);

  const value = useMemo(
    () => ({
      printJobs,
      setPrintJobs,
      loadPrintJobs,
      printers,
      reloadPrinters,
      reprint,
      setReprint,
    }),
    [printJobs, loadPrintJobs, printers, reloadPrinters, reprint],
  );
  return <PrintingContext.Provider value={value}>{props.children}</PrintingContext.Provider>;
}

export function usePrinting(): Printing {
  return required(useContext(PrintingContext), "usePrinting");
}
