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
