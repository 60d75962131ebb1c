// The shop settings as the core reads and saves them. The prefix is carried but never shown, and
// tagLengthMm (millimetres) is NaN while its field is empty.
export type { ShopSettings } from "../shell/wire-records";
