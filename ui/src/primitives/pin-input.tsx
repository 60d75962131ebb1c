import { forwardRef } from "react";
import { Input, type InputProps } from "./input";

// A PIN is typed masked, with the numeric on-screen keyboard.
export const PinInput = forwardRef<HTMLInputElement, Omit<InputProps, "type" | "inputMode">>(
  (props, ref) => <Input ref={ref} type="password" inputMode="numeric" {...props} />,
);
PinInput.displayName = "PinInput";
