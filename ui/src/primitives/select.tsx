import { forwardRef, type SelectHTMLAttributes } from "react";
import { cn } from "./cn";
import { fieldVariants } from "./input";

// The platform's own list, so that the keyboard, touch and screen readers handle it as they do
// everywhere else; only its frame takes the field look.
export const Select = forwardRef<HTMLSelectElement, SelectHTMLAttributes<HTMLSelectElement>>(
  ({ className, ...props }, ref) => (
    <select ref={ref} className={cn(fieldVariants(), className)} {...props} />
  ),
);
Select.displayName = "Select";
