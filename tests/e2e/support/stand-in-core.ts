// Answers for the commands the real core does not offer yet, so that the screens which call them
// on the way (the catalogue at sign-in) can be walked through against the real core. Every call goes to the core first; only its refusal of a command
// it does not offer is replaced, so each stand-in stops applying once the core has the command.
import type { Page } from "playwright-core";

const NOT_OFFERED = "is not available in this version.";

const STAND_INS: Record<string, unknown> = {
  counter_get_catalogue: { garments: [], services: [], rates: [] },
};

export async function standInForMissingCommands(page: Page): Promise<void> {
  for (const [command, answer] of Object.entries(STAND_INS)) {
    await page.route(`**/invoke/${command}`, async (route) => {
      const response = await route.fetch();
      const body = (await response.json()) as { err?: string };
      if (body.err?.endsWith(NOT_OFFERED)) {
        await route.fulfill({ json: { ok: answer } });
      } else {
        await route.fulfill({ response });
      }
    });
  }
}
