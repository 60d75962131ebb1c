// The lines the Backups tab shows for a backup status. A backup older than a day is stale: the
// line then asks for a backup and is announced as an alert.
import { DAY_MS, parseStoredTime, SHOP_TIME_ZONE } from "../shell/format/shop-time";
import type { BackupStatus } from "./records";

export const BACK_UP_NOW = "Back up now";

export interface StatusLine {
  text: string;
  alert: boolean;
}

const backupTimeFormat = new Intl.DateTimeFormat("en-IN", {
  dateStyle: "medium",
  timeStyle: "short",
  timeZone: SHOP_TIME_ZONE,
});

// A time the core wrote in a form this reader does not know is shown as written and counted as
// stale, so that the administrator looks at it rather than trusting it.
export function lastBackupLine(lastBackupAt: string | null, now: number): StatusLine {
  if (lastBackupAt === null) {
    return { text: `No backup has been recorded yet. Press "${BACK_UP_NOW}".`, alert: true };
  }
  const at = parseStoredTime(lastBackupAt);
  const stale = at === null || now - at > DAY_MS;
  const shown = at === null ? lastBackupAt : backupTimeFormat.format(at);
  const suffix = stale
    ? ` — more than a day ago. Press "${BACK_UP_NOW}" and check for errors.`
    : "";
  return { text: `Last backup: ${shown}${suffix}`, alert: stale };
}

// Nothing without a second folder, whatever the last copy's outcome says.
export function mirrorLine(status: BackupStatus): StatusLine | null {
  if (!status.mirrorDir) return null;
  const outcome = status.mirrorStatus;
  if (outcome?.startsWith("failed")) {
    const reason = outcome.slice("failed".length).replace(/^:/, "").trimStart();
    return { text: `The last copy to the second folder failed: ${reason}`, alert: true };
  }
  if (outcome === "ok") {
    return { text: "The last backup was copied to the second folder.", alert: false };
  }
  return { text: "The second folder will receive the next backup.", alert: false };
}
