// The host's native dialogs, reached through the same bridge as the commands under the names
// "dialog:open" and "dialog:message". In the desktop window they are the system's own dialogs; a
// test host answers them from a queue.
import { callCounter } from "./counter-client";

export interface FileFilter {
  name: string;
  extensions: string[];
}

// The chosen file's path, or null when the chooser was cancelled.
export function chooseFile(options: { title: string; filters: FileFilter[] }) {
  return callCounter<string | null>("dialog:open", { ...options, directory: false });
}

// True only when the person pressed the confirming button.
export function confirmWithMessage(options: {
  title: string;
  message: string;
  kind: "info" | "warning" | "error";
  okLabel: string;
  cancelLabel: string;
}) {
  return callCounter<boolean>("dialog:message", options);
}
