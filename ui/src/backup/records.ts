export type BackupStatus = Record<string, unknown>;
export type ClearAllOrdersResult = Record<string, unknown>;
