// The records the shell itself reads. Each area declares the records of its own commands beside
// them (ui/src/<area>/records.ts); records that the interface only holds and hands on stay opaque
// there until their screens declare their fields.

// Who may be signed in: the session and the page table read them, the accounts area lists and
// edits them.
export type Role = "admin" | "staff";

export interface CounterAccount {
  id: string;
  fullName: string;
  role: Role;
  active: boolean;
}

export interface AccountInput {
  fullName: string;
  pin: string;
}

export interface BootstrapState {
  setupRequired: boolean;
  authenticated: boolean;
  account: CounterAccount | null;
  accounts: CounterAccount[];
  warning: string | null;
  restorePending: boolean;
}
