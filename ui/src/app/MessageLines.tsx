import { RestoreStagedBanner } from "../backup/RestoreStagedBanner";
import { useRestoreStaged } from "../backup/restore-staged";
import { useDraft } from "../intake/draft";
import { MessageLine } from "../primitives/message-line";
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
        <MessageLine tone="notice" role="status" aria-live="polite">
          {notice}
        </MessageLine>
      ) : null}
      {error ? (
        <MessageLine tone="error" role="alert">
          {error}
        </MessageLine>
      ) : null}
      {quoteFailure ? (
        <MessageLine tone="error" role="alert">
          {quoteFailure}
        </MessageLine>
      ) : null}
      {bannerDue ? <RestoreStagedBanner /> : null}
      {warning ? (
        <MessageLine tone="error" aria-live="polite">
          {warning}
        </MessageLine>
      ) : null}
    </>
  );
}
