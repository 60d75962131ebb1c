import { describe, expect, it } from "vitest";
import { lastBackupLine, mirrorLine } from "./backup-status";
import type { BackupStatus } from "./records";

const HOUR = 3_600_000;
const NOW = Date.parse("2025-01-06T10:00:00Z");
// 2025-01-05 10:00 UTC is 3:30 pm in the shop.
const DAY_BEFORE = "2025-01-05T10:00:00+00:00";

describe("lastBackupLine", () => {
  it.each([
    ["23 hours old", NOW - 23 * HOUR, false],
    ["exactly a day old", NOW - 24 * HOUR, false],
    ["a millisecond over a day", NOW - 24 * HOUR - 1, true],
    ["25 hours old", NOW - 25 * HOUR, true],
  ])("a backup %s is stale: %s", (_, at, stale) => {
    const line = lastBackupLine(new Date(at).toISOString().replace("Z", "+00:00"), NOW);
    expect(line.alert).toBe(stale);
    expect(
      line.text.endsWith(' — more than a day ago. Press "Back up now" and check for errors.'),
    ).toBe(stale);
  });

  // The platform's ICU decides the separators ("5 Jan 2025" or "05-Jan-2025", a narrow space
  // before "pm" or not); the day, the shop's hour and the absence of the suffix are what matter.
  const SHOP_AFTERNOON = /^Last backup: 0?5[ -]Jan[ -]2025, 3:30\spm$/;

  it.each([DAY_BEFORE, "2025-01-05T10:00:00.123456789+00:00", "2025-01-05T15:30:00+05:30"])(
    "shows %s in the shop's time zone",
    (at) => {
      const line = lastBackupLine(at, NOW);
      expect(line.text).toMatch(SHOP_AFTERNOON);
      expect(line.alert).toBe(false);
    },
  );

  it("asks for a first backup", () => {
    expect(lastBackupLine(null, NOW)).toEqual({
      text: 'No backup has been recorded yet. Press "Back up now".',
      alert: true,
    });
  });

  it("shows a time it cannot read as written, as stale", () => {
    expect(lastBackupLine("yesterday", NOW)).toEqual({
      text: 'Last backup: yesterday — more than a day ago. Press "Back up now" and check for errors.',
      alert: true,
    });
  });
});

describe("mirrorLine", () => {
  const status = (mirrorDir: string | null, mirrorStatus: string | null): BackupStatus => ({
    folder: "/data/backups",
    mirrorDir,
    mirrorStatus,
    lastBackupAt: null,
  });

  it.each([null, "ok", "failed: disk full"])(
    "is absent without a folder (status %o)",
    (outcome) => {
      expect(mirrorLine(status(null, outcome))).toBeNull();
    },
  );

  it.each([
    [
      "failed: No space left on device",
      "The last copy to the second folder failed: No space left on device",
      true,
    ],
    ["failed:   two spaces", "The last copy to the second folder failed: two spaces", true],
    ["failed", "The last copy to the second folder failed: ", true],
    ["ok", "The last backup was copied to the second folder.", false],
    [null, "The second folder will receive the next backup.", false],
    ["something else", "The second folder will receive the next backup.", false],
  ])("for the outcome %o reads %o", (outcome, text, alert) => {
    expect(mirrorLine(status("/media/usb/Backups", outcome))).toEqual({ text, alert });
  });
});
