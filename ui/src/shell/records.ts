// The records the shell itself reads. Each area declares the records of its own commands beside
// them (ui/src/<area>/records.ts); records that the interface only holds and hands on stay opaque
// there until their screens declare their fields.
import type { CounterAccount } from "../accounts/records";

export interface BootstrapState {
  setupRequired: boolean;
  authenticated: boolean;
  account: CounterAccount | null;
  accounts: CounterAccount[];
  warning: string | null;
  restorePending: boolean;
}
