import { useEffect, useRef, type HTMLAttributes, type ReactNode } from "react";
import { cn } from "./cn";

// A modal dialog on the platform's own <dialog>: it keeps focus inside, makes the page behind it
// inert and closes on Escape. Escape and a press on the backdrop ask the owner to close through
// onClose; the owner keeps `open`.
export function Dialog(props: {
  open: boolean;
  onClose: () => void;
  className?: string;
  "aria-labelledby"?: string;
  children: ReactNode;
}) {
  const { open, onClose } = props;
  const ref = useRef<HTMLDialogElement>(null);

  useEffect(() => {
    const dialog = ref.current;
    if (!dialog) return;
    if (open && !dialog.open) dialog.showModal();
    if (!open && dialog.open) dialog.close();
  }, [open]);

  return (
    <dialog
      ref={ref}
      aria-labelledby={props["aria-labelledby"]}
      className="m-auto max-h-[90vh] max-w-[min(720px,calc(100vw-32px))] rounded-2xl border border-counter-card-line bg-counter-surface p-0 text-counter-ink shadow-card backdrop:bg-foreground/40"
      onCancel={(event) => {
        event.preventDefault();
        onClose();
      }}
      onClick={(event) => {
        // The dialog element itself is hit only outside its content: on the backdrop.
        if (event.target === event.currentTarget) onClose();
      }}
    >
      {open ? (
        <div className={cn("flex flex-col gap-4 p-6", props.className)}>{props.children}</div>
      ) : null}
    </dialog>
  );
}

export function DialogHeader({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cn("flex flex-col gap-1", className)} {...props} />;
}

export function DialogTitle({ className, ...props }: HTMLAttributes<HTMLHeadingElement>) {
  return (
    <h2 className={cn("m-0 text-[17px] font-bold text-counter-heading", className)} {...props} />
  );
}

export function DialogFooter({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cn("flex flex-wrap justify-end gap-2", className)} {...props} />;
}
