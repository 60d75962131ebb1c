import { Slot } from "@radix-ui/react-slot";
import { cva, type VariantProps } from "class-variance-authority";
import { forwardRef, type HTMLAttributes } from "react";
import { cn } from "./cn";
import { headingClasses } from "./page";

const cardVariants = cva(
  cn("rounded-2xl border border-counter-card-line bg-counter-surface shadow-card", headingClasses),
  {
    variants: {
      // panel: a page's card; figure: the tighter card of one figure.
      size: { panel: "p-5", figure: "px-[18px] py-4" },
    },
    defaultVariants: { size: "panel" },
  },
);

export interface CardProps
  extends HTMLAttributes<HTMLDivElement>, VariantProps<typeof cardVariants> {
  // Draw the card's look on the one child element (a button, a section) instead of a div.
  asChild?: boolean;
}

export const Card = forwardRef<HTMLDivElement, CardProps>(
  ({ className, size, asChild = false, ...props }, ref) => {
    const Component = asChild ? Slot : "div";
    return (
      <Component
        ref={ref}
        data-slot="card"
        className={cn(cardVariants({ size }), className)}
        {...props}
      />
    );
  },
);
Card.displayName = "Card";
