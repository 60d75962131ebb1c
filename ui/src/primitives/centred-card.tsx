import { Slot } from "@radix-ui/react-slot";
import { WashingMachine } from "lucide-react";
import { forwardRef, type HTMLAttributes } from "react";
import { cn } from "./cn";

// The start-up, set-up and sign-in screens: one card in the middle of a quiet page.
export function CentredPage({ className, ...props }: HTMLAttributes<HTMLElement>) {
  return (
    <main
      className={cn(
        "box-border flex min-h-screen flex-col items-center justify-center gap-[14px] bg-counter-auth-page p-[18px]",
        className,
      )}
      {...props}
    />
  );
}

// Its labels stack the field under the name.
const centredCardClasses =
  "box-border flex w-[min(420px,100%)] flex-col gap-[15px] rounded-[18px] border border-counter-auth-line bg-counter-surface p-7 shadow-auth [&_h1]:m-0 [&_h1]:text-[25px] [&_h1]:font-bold [&_label]:flex [&_label]:flex-col [&_label]:gap-[7px] [&_p]:m-0 [&_p]:text-counter-quiet-ink";

export const CentredCard = forwardRef<
  HTMLDivElement,
  HTMLAttributes<HTMLDivElement> & {
    // Draw the card on the one child element (a form, a section) instead of a div.
    asChild?: boolean;
  }
>(({ className, asChild = false, ...props }, ref) => {
  const Component = asChild ? Slot : "div";
  return (
    <Component
      ref={ref}
      data-slot="centred-card"
      className={cn(centredCardClasses, className)}
      {...props}
    />
  );
});
CentredCard.displayName = "CentredCard";

// The mark at the head of each centred card.
export function CentredCardMark() {
  return <WashingMachine className="h-10 w-10 text-counter-auth-icon" aria-hidden="true" />;
}
