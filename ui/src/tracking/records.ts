export type OrderSummary = Record<string, unknown>;
export type OrderQueueCounts = Record<string, unknown>;
export type TrashRequest = Record<string, unknown>;
export type TrashedOrder = Record<string, unknown>;
