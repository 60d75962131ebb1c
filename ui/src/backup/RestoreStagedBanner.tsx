export function RestoreStagedBanner() {
  return (
    <p className="counter-restore-banner" role="alert">
      A backup restore is staged. Close and reopen Tavoline to apply it; changes are blocked until
      then. Restoring brings back the accounts and PINs from that backup, including staff who were
      deactivated since it was made. Check the Staff list in Admin after the restart.
    </p>
  );
}
