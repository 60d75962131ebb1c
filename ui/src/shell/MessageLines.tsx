import { RestoreStagedBanner } from "../backups/RestoreStagedBanner";

export function MessageLines(props: {
  notice: string;
  error: string;
  quoteFailure: string;
  restoreBanner: boolean;
  warning: string;
}) {
  return (
    <>
      {props.notice ? (
        <p className="counter-notice" role="status" aria-live="polite">
          {props.notice}
        </p>
      ) : null}
      {props.error ? (
        <p className="counter-error" role="alert">
          {props.error}
        </p>
      ) : null}
      {props.quoteFailure ? (
        <p className="counter-error" role="alert">
          {props.quoteFailure}
        </p>
      ) : null}
      {props.restoreBanner ? <RestoreStagedBanner /> : null}
      {props.warning ? (
        <p className="counter-error" aria-live="polite">
          {props.warning}
        </p>
      ) : null}
    </>
  );
}
