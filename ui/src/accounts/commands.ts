import { callCounter } from "../shell/counter-client";
import type { AccountInput, CounterAccount } from "../shell/records";

export const counterSetupAdmin = (input: AccountInput) =>
  callCounter<CounterAccount>("counter_setup_admin", { input });
export const counterLogin = (userId: string, pin: string) =>
  callCounter<CounterAccount>("counter_login", { userId, pin });
export const counterLock = () => callCounter<null>("counter_lock");

export const counterListStaff = () => callCounter<CounterAccount[]>("counter_list_staff");
export const counterCreateStaff = (input: AccountInput) =>
  callCounter<CounterAccount>("counter_create_staff", { input });
export const counterSetStaffActive = (userId: string, active: boolean) =>
  callCounter<null>("counter_set_staff_active", { userId, active });
export const counterResetStaffPin = (userId: string, pin: string) =>
  callCounter<null>("counter_reset_staff_pin", { userId, pin });
