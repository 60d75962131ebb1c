import { cva } from "class-variance-authority";
import { forwardRef, type InputHTMLAttributes } from "react";
import { cn } from "./cn";

// The look of every one-line field: text inputs, PINs and lists.
export const fieldVariants = cva(
  "h-[42px] rounded-[9px] border border-counter-field-line bg-counter-surface px-[11px] font-medium text-counter-ink",
);

export type InputProps = InputHTMLAttributes<HTMLInputElement>;

export const Input = forwardRef<HTMLInputElement, InputProps>(({ className, ...props }, ref) => (
  <input ref={ref} className={cn(fieldVariants(), className)} {...props} />
));
Input.displayName = "Input";
