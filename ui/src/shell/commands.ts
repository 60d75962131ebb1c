import { callCounter } from "./counter-client";
import type { BootstrapState } from "./records";

export const counterBootstrap = () => callCounter<BootstrapState>("counter_bootstrap");
