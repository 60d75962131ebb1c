import { cn } from "../primitives/cn";
import { GARMENT_PICTURES, garmentPictureUrl } from "./garment-pictures";

// "No picture" and then the 62 garment pictures, as one radio group.
export function PicturePicker(props: {
  value: string | null;
  onChange: (key: string | null) => void;
  name?: string;
}) {
  const name = props.name ?? "garment-picture";
  const choices = [{ key: null as string | null, label: "No picture" }, ...GARMENT_PICTURES];
  return (
    <fieldset className="min-w-0">
      <legend className="mb-2 text-sm font-semibold">Picture</legend>
      <div className="grid grid-cols-[repeat(auto-fill,minmax(96px,1fr))] gap-2">
        {choices.map(({ key, label }) => {
          const chosen = props.value === key;
          return (
            <label
              key={key ?? ""}
              className={cn(
                "flex cursor-pointer flex-col items-center gap-1 rounded-md border border-border bg-counter-surface p-1 text-center text-xs",
                chosen && "border-primary ring-2 ring-primary",
              )}
            >
              <input
                type="radio"
                className="sr-only"
                name={name}
                checked={chosen}
                onChange={() => props.onChange(key)}
              />
              {key ? (
                <img src={garmentPictureUrl(key)} alt="" className="h-16 w-16 object-contain" />
              ) : (
                <span className="h-16 w-16 rounded-md border border-dashed border-border" />
              )}
              <span>{label}</span>
            </label>
          );
        })}
      </div>
    </fieldset>
  );
}
