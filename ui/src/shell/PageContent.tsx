import { useNavigation } from "./navigation-context";
import { PendingSection } from "./PendingSection";
import { useAccount } from "./session";

// The current page's screen, when the signed-in role may open the page.
export function PageContent() {
  const { pages, page } = useNavigation();
  const account = useAccount();
  const entry = pages.find(page);
  if (!entry || !entry.roles.includes(account.role)) return null;
  const { Screen } = entry;
  return Screen ? <Screen /> : <PendingSection title={entry.label} />;
}
