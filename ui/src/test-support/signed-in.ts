// For jsdom tests of the signed-in counter: the shell's commands as an administrator signed in
// finds them. Handed to vi.mock("…/shell/commands", …) through a dynamic import, since the mock
// is set up before the test file's own imports.
import { vi } from "vitest";

export const SIGNED_IN_ADMIN = { id: "a-1", fullName: "Asha", role: "admin", active: true };

export const signedInShellCommands = {
  counterBootstrap: vi.fn(async () => ({
    setupRequired: false,
    authenticated: true,
    account: SIGNED_IN_ADMIN,
    accounts: [SIGNED_IN_ADMIN],
    warning: null,
    restorePending: false,
  })),
};
