import type { HTMLAttributes } from "react";
import { cn } from "./cn";

// A line under the counter's head that tells what just happened: its place and its corners.
export const messageLineClasses = "mx-[clamp(16px,3vw,40px)] mb-0 mt-[14px] rounded-[10px]";

const TONES = {
  notice: "bg-counter-notice text-counter-good-ink",
  error: "bg-counter-error text-counter-bad-ink",
};

export function MessageLine({
  tone,
  className,
  ...props
}: HTMLAttributes<HTMLParagraphElement> & { tone: keyof typeof TONES }) {
  return (
    <p
      data-slot={tone}
      className={cn(messageLineClasses, "px-4 py-3", TONES[tone], className)}
      {...props}
    />
  );
}
