import { forwardRef, type HTMLAttributes } from "react";
import { cn } from "./cn";

// The headings of a page or a card: the page's title and the title of each of its sections. They
// reach into the content, so that a screen's own heading classes cannot set them apart.
export const headingClasses =
  "[&_h1]:font-bold [&_h1]:text-counter-heading [&_h2]:mx-0 [&_h2]:mb-2 [&_h2]:mt-0 [&_h2]:text-[17px] [&_h2]:font-bold [&_h2]:text-counter-heading";

// The layout changes at fixed widths, written as max-[620px]: and the like where they apply: 620 px
// and below is the narrow layout, at 900 px and below a list row puts its actions under it, at
// 960 px and below a two-column page becomes one column, and above 1500 px the navigation names
// its groups.
export const pagePadding = "px-[clamp(14px,2.6vw,36px)] py-5";

// One screen's column of sections, as wide as the widest counter screen.
export const Page = forwardRef<HTMLElement, HTMLAttributes<HTMLElement>>(
  ({ className, ...props }, ref) => (
    <section
      ref={ref}
      data-slot="page"
      className={cn(
        "mx-auto flex max-w-[1600px] flex-col gap-[18px]",
        pagePadding,
        headingClasses,
        className,
      )}
      {...props}
    />
  ),
);
Page.displayName = "Page";
