import { forwardRef, type ButtonHTMLAttributes } from "react";
import { cn } from "./cn";

// A button that reads as a link inside running text: a name that opens its customer, a refresh.
export const TextButton = forwardRef<HTMLButtonElement, ButtonHTMLAttributes<HTMLButtonElement>>(
  ({ className, type = "button", ...props }, ref) => (
    <button
      ref={ref}
      type={type}
      className={cn("cursor-pointer border-none bg-transparent text-counter-link-ink", className)}
      {...props}
    />
  ),
);
TextButton.displayName = "TextButton";
