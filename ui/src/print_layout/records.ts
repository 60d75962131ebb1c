export type PrintLayout = Record<string, unknown>;
