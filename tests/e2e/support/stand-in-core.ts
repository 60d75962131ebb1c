// A stand-in for the core, answering the shell's own commands inside the browser, so the signed-in
// layout can be drawn and checked before the accounts and database exist in the real core. Every
// other command is refused the way the real core refuses a command it does not offer yet.
import type { Page } from "playwright-core";

export const STAND_IN_ACCOUNTS = [
  { id: "a-1", fullName: "Asha Admin", role: "admin", active: true },
  { id: "s-1", fullName: "Ravi Staff", role: "staff", active: true },
] as const;

export const STAND_IN_PIN = "1234";

const PRINTERS = [
  { id: "Bill-A5", name: "Bill-A5", isDefault: true, isAvailable: true },
  { id: "Tags-50mm", name: "Tags-50mm", isDefault: false, isAvailable: false },
];

export async function useStandInCore(page: Page): Promise<void> {
  let signedIn: (typeof STAND_IN_ACCOUNTS)[number] | null = null;
  const answers: Record<string, (args: Record<string, unknown>) => unknown> = {
    counter_bootstrap: () => ({
      setupRequired: false,
      authenticated: signedIn !== null,
      account: signedIn,
      accounts: STAND_IN_ACCOUNTS,
      warning: null,
      restorePending: false,
    }),
    counter_login: (args) => {
      const account = STAND_IN_ACCOUNTS.find((a) => a.id === args.userId);
      if (!account || args.pin !== STAND_IN_PIN) throw new Error("Incorrect name or PIN.");
      signedIn = account;
      return account;
    },
    counter_lock: () => {
      signedIn = null;
      return null;
    },
    counter_get_catalogue: () => ({ garments: [], services: [], rates: [] }),
    counter_list_print_jobs: () => [],
    counter_list_staff: () => STAND_IN_ACCOUNTS,
    counter_enumerate_printers: () => PRINTERS,
    counter_get_printer_profiles: () => null,
  };
  await page.route("**/invoke/*", async (route) => {
    const command = decodeURIComponent(new URL(route.request().url()).pathname.slice(8));
    const args = JSON.parse(route.request().postData() || "{}") as Record<string, unknown>;
    let body: unknown;
    try {
      const answer = answers[command];
      if (!answer) throw new Error(`The command ${command} is not available in this version.`);
      body = { ok: answer(args) ?? null };
    } catch (refusal) {
      body = { err: (refusal as Error).message };
    }
    await route.fulfill({
      contentType: "application/json",
      body: JSON.stringify(body),
    });
  });
}
