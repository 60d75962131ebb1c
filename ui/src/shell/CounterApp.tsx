import { useCallback, useEffect, useRef, useState } from "react";
import { FirstRunSetupScreen } from "../accounts/FirstRunSetupScreen";
import { SignInScreen } from "../accounts/SignInScreen";
import { RestoreStagedBanner } from "../backups/RestoreStagedBanner";
import { draftHasContent, emptyDraft, type OrderDraft } from "../order/order-draft";
import { errorText } from "./counter-client";
import {
  counterBootstrap,
  counterEnumeratePrinters,
  counterGetCatalogue,
  counterGetOrder,
  counterListPrintJobs,
  counterLock,
  counterLogin,
  counterSetupAdmin,
} from "./counter-commands";
import { MessageLines } from "./MessageLines";
import { NavBar } from "./NavBar";
import {
  backLabelFor,
  backTarget,
  currentSection,
  isSection,
  pushPage,
  rootBackTest,
  type NavChoice,
  type PageId,
  type SectionId,
} from "./navigation";
import { PageContent } from "./PageContent";
import type {
  AccountInput,
  BootstrapState,
  CatalogueSnapshot,
  CounterAccount,
  OrderDetail,
  PrinterInfo,
  PrintJobRecord,
} from "./records";
import { StartupFailureCard, StartupPage } from "./StartupScreens";
import { TopBar } from "./TopBar";
import { useRootFlows, type BillPreview, type ReprintState } from "./use-root-flows";

export interface SalesInitialView {
  preset: string;
  tab: string;
}

interface NavState {
  page: PageId;
  stack: PageId[];
}

const START_NAV: NavState = { page: "order", stack: [] };
const EMPTY_REPRINT: ReprintState = { selected: [], busy: false, keys: {} };

export function CounterApp() {
  const [bootstrap, setBootstrap] = useState<BootstrapState | null>(null);
  const [account, setAccount] = useState<CounterAccount | null>(null);
  const [catalogue, setCatalogue] = useState<CatalogueSnapshot | null>(null);
  const [nav, setNav] = useState<NavState>(START_NAV);
  const [salesView, setSalesView] = useState<SalesInitialView | null>(null);
  const [notice, setNotice] = useState("");
  const [error, setError] = useState("");
  const [warning, setWarning] = useState("");
  const [busy, setBusy] = useState(false);
  const [openOrder, setOpenOrder] = useState<OrderDetail | null>(null);
  const [detailBack, setDetailBack] = useState({ page: "orders" as SectionId, label: "Orders" });
  const [printJobs, setPrintJobs] = useState<PrintJobRecord[]>([]);
  const [printers, setPrinters] = useState<PrinterInfo[]>([]);
  const [restoreStaged, setRestoreStaged] = useState(false);
  const [preview, setPreview] = useState<BillPreview | null>(null);
  const [draft, setDraft] = useState<OrderDraft>(emptyDraft);
  const [reprint, setReprint] = useState<ReprintState>(EMPTY_REPRINT);

  // Flows that run across awaits read the page and the open order as they are when they resume.
  const latest = useRef({ page: nav.page, openOrder });
  latest.current = { page: nav.page, openOrder };

  const showError = useCallback((failure: unknown) => setError(errorText(failure)), []);

  const goTo = useCallback((next: PageId) => {
    setSalesView(null);
    setNav((current) => ({ page: next, stack: pushPage(current.stack, current.page, next) }));
  }, []);

  const loadPrintJobs = useCallback(
    (orderId?: string) => counterListPrintJobs(orderId).then(setPrintJobs, showError),
    [showError],
  );

  const loadBootstrap = useCallback(async () => {
    try {
      const state = await counterBootstrap();
      setBootstrap(state);
      setAccount(state.account ?? null);
      setWarning(state.warning || "");
      if (state.authenticated) setCatalogue(await counterGetCatalogue());
    } catch (failure) {
      showError(failure);
    }
  }, [showError]);

  useEffect(() => {
    void loadBootstrap();
  }, [loadBootstrap]);

  useEffect(() => {
    if (account) void loadPrintJobs();
  }, [account, loadPrintJobs]);

  const tryAgain = () => {
    setError("");
    void loadBootstrap();
  };

  const signIn = async (userId: string, pin: string) => {
    setBusy(true);
    setError("");
    try {
      setAccount(await counterLogin(userId, pin));
      setCatalogue(await counterGetCatalogue());
      setNav(START_NAV);
      setNotice("");
      setOpenOrder(null);
    } catch (failure) {
      showError(failure);
    } finally {
      setBusy(false);
    }
  };

  const setUp = async (input: AccountInput) => {
    try {
      setAccount(await counterSetupAdmin(input));
      setCatalogue(await counterGetCatalogue());
      const state = await counterBootstrap();
      setBootstrap(state);
      setWarning(state.warning || "");
    } catch (failure) {
      showError(failure);
    }
  };

  const lock = async () => {
    try {
      await counterLock();
    } catch (failure) {
      setError(`The counter could not be locked: ${errorText(failure)}`);
      return;
    }
    setNotice("");
    setOpenOrder(null);
    setPreview(null);
    setPrintJobs([]);
    setReprint((state) => ({ ...state, selected: [] }));
    setAccount(null);
    setCatalogue(null);
    setNav(START_NAV);
    // The order being entered stays for whoever signs in next; only its quote goes.
    setDraft((current) => ({ ...current, quote: null, quoteFailure: "" }));
    try {
      setBootstrap(await counterBootstrap());
    } catch {
      // The lock has taken effect; the sign-in card keeps the accounts it already lists.
    }
  };

  const choose = (choice: NavChoice) => {
    if (choice === "lock") {
      void lock();
      return;
    }
    if (choice === "order") {
      if (nav.page === "order") return;
      setOpenOrder(null);
    }
    if (choice === "queue") void loadPrintJobs();
    goTo(choice);
  };

  const back = backTarget(nav.stack, rootBackTest(nav.page, openOrder !== null));
  const goBack = () => {
    if (!back) return;
    if (back.page === "queue") void loadPrintJobs();
    setNav({ page: back.page, stack: back.older });
  };

  const onOpenOrder = useCallback(
    async (orderId: string) => {
      setBusy(true);
      setError("");
      try {
        const order = await counterGetOrder(orderId);
        if (!order) throw new Error("This order is no longer available.");
        if (order.orderId !== latest.current.openOrder?.orderId) {
          setReprint((state) => ({ ...state, selected: [], keys: {} }));
        }
        const from = latest.current.page;
        if (isSection(from)) setDetailBack({ page: from, label: backLabelFor(from) });
        setOpenOrder(order);
        setPrintJobs(order.printJobs ?? []);
        setNotice("");
        goTo("detail");
      } catch (failure) {
        showError(failure);
      } finally {
        setBusy(false);
      }
    },
    [goTo, showError],
  );

  const onOpenSales = useCallback(
    (view: SalesInitialView) => {
      goTo("sales");
      setSalesView(view);
    },
    [goTo],
  );

  const onReloadPrinters = () => {
    counterEnumeratePrinters().then((list) => {
      setPrinters(list);
      goTo("admin");
    }, showError);
  };

  const flows = useRootFlows({
    latest,
    draft,
    setDraft,
    setBusy,
    setError,
    setNotice,
    setOpenOrder,
    setPrintJobs,
    setPreview,
    reprint,
    setReprint,
    goTo,
    choose,
    loadPrintJobs,
    detailBack,
  });

  if (!bootstrap && !error) return <StartupPage />;
  if (!bootstrap) return <StartupFailureCard error={error} onTryAgain={tryAgain} />;
  const bannerDue = restoreStaged || bootstrap.restorePending;
  if (bootstrap.setupRequired) {
    return (
      <main className="counter-auth">
        <FirstRunSetupScreen error={error} onDone={(input) => void setUp(input)} />
      </main>
    );
  }
  if (!account) {
    return (
      <main className="counter-auth">
        {bannerDue ? <RestoreStagedBanner /> : null}
        <SignInScreen
          accounts={bootstrap.accounts ?? []}
          busy={busy}
          error={error}
          onLogin={(userId, pin) => void signIn(userId, pin)}
          onRefresh={() => void loadBootstrap()}
        />
      </main>
    );
  }

  return (
    <div className="counter-shell">
      <div className="counter-sticky-head">
        <TopBar
          account={account}
          canGoBack={back !== undefined}
          onBack={goBack}
          onLock={() => choose("lock")}
        />
        <NavBar
          role={account.role}
          current={currentSection(nav.page)}
          draftInProgress={nav.page !== "order" && draftHasContent(draft)}
          onChoose={choose}
        />
      </div>
      <MessageLines
        notice={notice}
        error={error}
        quoteFailure={draft.quoteFailure}
        restoreBanner={bannerDue}
        warning={warning}
      />
      <PageContent
        page={nav.page}
        account={account}
        busy={busy}
        catalogue={catalogue}
        openOrder={openOrder}
        salesView={salesView}
        printers={printers}
        onCatalogue={setCatalogue}
        onReloadPrinters={onReloadPrinters}
        onError={showError}
        onNotice={setNotice}
        onOpenOrder={onOpenOrder}
        onOpenSales={onOpenSales}
        onRestoreStaged={() => setRestoreStaged(true)}
        printJobs={printJobs}
        preview={preview}
        reprint={reprint}
        flows={flows}
      />
    </div>
  );
}
