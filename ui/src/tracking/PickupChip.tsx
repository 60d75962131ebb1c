import { cn } from "../primitives/cn";
import { PICKUP_CHIP_CLASS, pickupStateLabel, type PickupState } from "./pickup";

export function PickupChip(props: { state: PickupState }) {
  return (
    <span
      className={cn(
        "inline-flex rounded-full px-2 py-0.5 text-xs font-semibold",
        PICKUP_CHIP_CLASS[props.state],
      )}
    >
      {pickupStateLabel(props.state)}
    </span>
  );
}
