import { RestoreStagedBanner } from "../backup/RestoreStagedBanner";
import { useRestoreStaged } from "../backup/restore-staged";
import { useDraft } from "../intake/draft";
import { useNotices } from "../shell/notices";
import { useSession } from "../shell/session";

export function MessageLines() {
  const { notice, error } = useNotices();
  const { warning } = useSession();
  const { quoteFailure } = useDraft().draft;
  const { bannerDue } = useRestoreStaged();
  return (
    <>
      {notice ? (
        <p className="counter-notice" role="status" aria-live="polite">
          {notice}
        </p>
      ) : null}
      {error ? (
        <p className="counter-error" role="alert">
          {error}
        </p>
      ) : null}
      {quoteFailure ? (
        <p className="counter-error" role="alert">
          {quoteFailure}
        </p>
      ) : null}
      {bannerDue ? <RestoreStagedBanner /> : null}
      {warning ? (
        <p className="counter-error" aria-live="polite">
          {warning}
        </p>
      ) : null}
    </>
  );
}
