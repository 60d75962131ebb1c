// What the backup commands answer; fields as the core writes them.

export interface BackupStatus {
  // The backups folder inside the data folder.
  folder: string;
  mirrorDir: string | null;
  // "ok", "failed: {reason}", or null before the first copy to a second folder.
  mirrorStatus: string | null;
  // RFC 3339 in UTC, or null before the first backup.
  lastBackupAt: string | null;
}

export interface ClearAllOrdersResult {
  orders: number;
  customers: number;
  backupPath: string;
}
