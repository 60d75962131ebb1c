import { cn } from "../primitives/cn";
import { messageLineClasses } from "../primitives/message-line";

export function RestoreStagedBanner(props: { className?: string }) {
  return (
    <p
      data-slot="restore-banner"
      className={cn(
        messageLineClasses,
        "border border-counter-banner-line bg-counter-banner px-4 py-[14px] font-semibold leading-normal text-counter-banner-ink",
        props.className,
      )}
      role="alert"
    >
      A backup restore is staged. Close and reopen Tavoline to apply it; changes are blocked until
      then. Restoring brings back the accounts and PINs from that backup, including staff who were
      deactivated since it was made. Check the Staff list in Admin after the restart.
    </p>
  );
}
