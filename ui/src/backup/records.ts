// What the backup commands answer; fields as the core writes them.

// The mirror status is "ok", "failed: {reason}", or null before the first copy to a second
// folder; lastBackupAt is RFC 3339 in UTC, or null before the first backup.
export type { BackupStatus } from "../shell/wire-records";

export interface ClearAllOrdersResult {
  orders: number;
  customers: number;
  backupPath: string;
}
