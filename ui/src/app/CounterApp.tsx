// The root: the providers that hold what outlives a single screen, and the choice between the
// start-up screens and the signed-in counter. Each area and the shared order model keep their own
// state in their providers; the order of the providers is the order in which they use each other.
import type { ReactNode } from "react";
import { FirstRunSetupScreen } from "../accounts/FirstRunSetupScreen";
import { SignInScreen } from "../accounts/SignInScreen";
import { RestoreStagedBanner } from "../backup/RestoreStagedBanner";
import { RestoreStagedProvider, useRestoreStaged } from "../backup/restore-staged";
import { CatalogueProvider } from "../orders/catalogue";
import { SalesViewProvider } from "../insights/sales-view";
import { DraftProvider } from "../intake/draft";
import { BillPreviewDialog } from "../print_layout/BillPreviewDialog";
import { PreviewProvider } from "../orders/bill-preview";
import { PrintingProvider } from "../orders/print-jobs";
import { OpenOrderProvider } from "../orders/open-order";
import { OrderQueueProvider } from "../tracking/order-queue";
import { CentredPage } from "../primitives/centred-card";
import { ActivityProvider } from "../shell/activity";
import { MessageLines } from "./MessageLines";
import { NavBar } from "../shell/NavBar";
import { NavigationProvider } from "../shell/navigation-context";
import { NoticesProvider, useNotices } from "../shell/notices";
import { PageContent } from "../shell/PageContent";
import { PAGES } from "./pages";
import { useSession } from "../shell/session";
import { SessionProvider } from "./session-provider";
import { StartupFailureCard, StartupPage } from "../shell/StartupScreens";
import { TopBar } from "./TopBar";

export function CounterProviders(props: { children: ReactNode }) {
  return (
    <NoticesProvider>
      <ActivityProvider>
        <CatalogueProvider>
          <SessionProvider>
            <NavigationProvider pages={PAGES}>
              <RestoreStagedProvider>
                <DraftProvider>
                  <PrintingProvider>
                    <PreviewProvider>
                      <OpenOrderProvider>
                        <OrderQueueProvider>
                          <SalesViewProvider>{props.children}</SalesViewProvider>
                        </OrderQueueProvider>
                      </OpenOrderProvider>
                    </PreviewProvider>
                  </PrintingProvider>
                </DraftProvider>
              </RestoreStagedProvider>
            </NavigationProvider>
          </SessionProvider>
        </CatalogueProvider>
      </ActivityProvider>
    </NoticesProvider>
  );
}

export function CounterApp() {
  return (
    <CounterProviders>
      <CounterRoot />
    </CounterProviders>
  );
}

function CounterRoot() {
  const { bootstrap, account, tryAgain } = useSession();
  const { error } = useNotices();
  const { bannerDue } = useRestoreStaged();

  if (!bootstrap && !error) return <StartupPage />;
  if (!bootstrap) return <StartupFailureCard error={error} onTryAgain={tryAgain} />;
  if (bootstrap.setupRequired) {
    return (
      <CentredPage>
        <FirstRunSetupScreen />
      </CentredPage>
    );
  }
  if (!account) {
    return (
      <CentredPage>
        {bannerDue ? <RestoreStagedBanner className="m-0 box-border w-[min(420px,100%)]" /> : null}
        <SignInScreen />
      </CentredPage>
    );
  }
  return (
    <div className="min-h-screen bg-counter-page pb-9 text-counter-ink">
      <div className="sticky top-0 z-40 bg-counter-surface shadow-head">
        <TopBar />
        <NavBar />
      </div>
      <MessageLines />
      <PageContent />
      <BillPreviewDialog />
    </div>
  );
}
