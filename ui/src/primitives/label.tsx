import * as LabelPrimitive from "@radix-ui/react-label";
import { forwardRef, type ComponentPropsWithoutRef, type ElementRef } from "react";
import { cn } from "./cn";

export const Label = forwardRef<
  ElementRef<typeof LabelPrimitive.Root>,
  ComponentPropsWithoutRef<typeof LabelPrimitive.Root>
>(({ className, ...props }, ref) => (
  <LabelPrimitive.Root ref={ref} className={cn(className)} {...props} />
));
Label.displayName = "Label";

// A field's name above its control, with a quieter hint under it; a many-line field inside takes
// the one-line fields' frame.
export const fieldClasses =
  "flex flex-col gap-[7px] text-[13px] font-semibold text-counter-label-ink [&_small]:font-medium [&_small]:text-counter-quiet-ink [&_textarea]:min-h-[84px] [&_textarea]:rounded-[9px] [&_textarea]:border [&_textarea]:border-counter-field-line [&_textarea]:bg-counter-surface [&_textarea]:px-[11px] [&_textarea]:py-2.5 [&_textarea]:text-counter-ink [&_textarea]:font-medium";

// The small capitals that name a group of controls or a figure.
export const sectionLabelClasses =
  "text-[11px] font-[750] uppercase tracking-[0.08em] text-counter-quiet-ink";
