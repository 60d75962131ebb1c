export type RecordPaymentInput = Record<string, unknown>;
export type RecordSplitPaymentInput = Record<string, unknown>;
