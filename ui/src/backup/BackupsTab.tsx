import { useCallback, useEffect, useState } from "react";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { chooseFile, confirmWithMessage } from "../shell/host-dialogs";
import { useNotices } from "../shell/notices";
import { BACK_UP_NOW, lastBackupLine, mirrorLine, type StatusLine } from "./backup-status";
import { ClearAllOrdersPanel } from "./ClearAllOrdersPanel";
import {
  counterBackupNow,
  counterBackupSettings,
  counterRestoreBackup,
  counterSetBackupMirror,
} from "./commands";
import type { BackupStatus } from "./records";
import { useRestoreStaged } from "./restore-staged";
import { fieldClasses } from "../primitives/label";

const RESTORE_WARNING =
  "This backup will replace the current data the next time Tavoline opens. The app first saves " +
  "a safety copy and blocks all changes until it restarts. Restoring also brings back the " +
  "accounts and PINs from that backup, including staff who were deactivated since then.";

// The Backups tab of the Admin page. Its status is read each time the tab is chosen and lives only
// while it is shown; the three actions share one busy flag.
export function BackupsTab() {
  const { showError, setNotice } = useNotices();
  const { markStaged } = useRestoreStaged();
  const [status, setStatus] = useState<BackupStatus | null>(null);
  const [mirrorText, setMirrorText] = useState("");
  const [busy, setBusy] = useState(false);

  // Whatever was typed and not saved gives way to the stored folder.
  const takeStatus = useCallback((next: BackupStatus) => {
    setStatus(next);
    setMirrorText(next.mirrorDir ?? "");
  }, []);

  const reload = useCallback(
    () => counterBackupSettings().then(takeStatus).catch(showError),
    [takeStatus, showError],
  );

  useEffect(() => {
    void reload();
  }, [reload]);

  const runAction = async (action: () => Promise<void>) => {
    setBusy(true);
    try {
      await action();
    } catch (failure) {
      showError(failure);
    } finally {
      setBusy(false);
    }
  };

  const backUpNow = () =>
    runAction(async () => {
      takeStatus(await counterBackupNow());
      setNotice("Backup saved.");
    });

  const saveMirror = () =>
    runAction(async () => {
      const clearing = mirrorText.trim() === "";
      await counterSetBackupMirror(clearing ? null : mirrorText);
      takeStatus(await counterBackupSettings());
      setNotice(
        clearing
          ? "Second backup folder cleared."
          : "Second backup folder saved. It receives every new backup.",
      );
    });

  const restore = () =>
    runAction(async () => {
      const sourcePath = await chooseFile({
        title: "Choose a Tavoline backup",
        filters: [{ name: "SQLite database", extensions: ["db"] }],
      });
      if (sourcePath === null) return;
      const confirmed = await confirmWithMessage({
        title: "Restore backup",
        message: RESTORE_WARNING,
        kind: "warning",
        okLabel: "Stage restore",
        cancelLabel: "Cancel",
      });
      if (!confirmed) return;
      const staged = await counterRestoreBackup(sourcePath);
      markStaged();
      setNotice(staged);
    });

  const cleared = (notice: string) => {
    setNotice(notice);
    void reload();
  };

  const lastBackup = status ? lastBackupLine(status.lastBackupAt, Date.now()) : null;
  const mirror = status ? mirrorLine(status) : null;

  return (
    // Its grid spaces the lines, so they drop the margin the admin card gives every paragraph.
    <div
      data-slot="backups"
      className="grid max-w-[680px] grid-cols-[minmax(0,1fr)] gap-3 [&_button]:justify-self-start [&_h3]:mx-0 [&_h3]:mb-0 [&_h3]:mt-[14px] [&_h3]:text-[15px] [&_h3]:font-bold [&_p]:!m-0"
    >
      <p>
        A backup is saved every time the app starts and every few hours while it is open. Keeping a
        second copy on a USB drive protects against a failed computer.
      </p>
      {status ? (
        <p>
          Backups on this computer: <code>{status.folder}</code>
        </p>
      ) : null}
      {lastBackup ? <Line line={lastBackup} /> : null}
      <Button disabled={busy} onClick={() => void backUpNow()}>
        {BACK_UP_NOW}
      </Button>
      <label className={fieldClasses} htmlFor="backup-mirror">
        <span>Second backup folder (optional)</span>
        <Input
          id="backup-mirror"
          placeholder="/media/usb/Backups"
          value={mirrorText}
          onChange={(event) => setMirrorText(event.target.value)}
        />
      </label>
      <Button variant="outline" disabled={busy} onClick={() => void saveMirror()}>
        Save second backup folder
      </Button>
      {mirror ? <Line line={mirror} /> : null}
      <h3>Restore from a backup</h3>
      <p>
        Choose a backup file to bring the shop back to how it was then. It is applied when the app
        is closed and opened again, and the current data is saved first. Accounts and PINs come back
        too, including staff who were deactivated since that backup.
      </p>
      <Button variant="outline" disabled={busy} onClick={() => void restore()}>
        Restore from backup…
      </Button>
      <ClearAllOrdersPanel onCleared={cleared} />
    </div>
  );
}

function Line(props: { line: StatusLine }) {
  return <p role={props.line.alert ? "alert" : undefined}>{props.line.text}</p>;
}
