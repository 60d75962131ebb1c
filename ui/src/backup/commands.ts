import { callCounter } from "../shell/counter-client";
import type { BackupStatus, ClearAllOrdersResult } from "./records";

export const CLEAR_CONFIRMATION_WORD = "CLEAR";

export const counterBackupSettings = () => callCounter<BackupStatus>("counter_backup_settings");
export const counterSetBackupMirror = (directory: string | null) =>
  callCounter<null>("counter_set_backup_mirror", { directory });
export const counterBackupNow = () => callCounter<BackupStatus>("counter_backup_now");
export const counterRestoreBackup = (sourcePath: string) =>
  callCounter<string>("counter_restore_backup", { sourcePath });
export const counterClearAllOrders = (confirmation: string) =>
  callCounter<ClearAllOrdersResult>("counter_clear_all_orders", { confirmation });
