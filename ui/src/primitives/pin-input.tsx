import type { InputHTMLAttributes } from "react";

// A PIN is typed masked, with the numeric on-screen keyboard.
export function PinInput(props: Omit<InputHTMLAttributes<HTMLInputElement>, "type" | "inputMode">) {
  return <input type="password" inputMode="numeric" {...props} />;
}
