import { X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { garmentPictureUrl } from "./garment-pictures";
import { PicturePicker } from "./PicturePicker";
import { collapse } from "./rate-card-draft";

// The side panel that adds one garment to the grid (nothing is saved until the grid is saved).
export function AddGarmentPanel(props: {
  open: boolean;
  names: string[];
  onAdd: (name: string, picture: string | null) => void;
  onClose: () => void;
}) {
  const [name, setName] = useState("");
  const [picture, setPicture] = useState<string | null>(null);
  const [error, setError] = useState("");
  const nameField = useRef<HTMLInputElement>(null);
  const { open, onClose } = props;

  useEffect(() => {
    if (!open) return;
    setName("");
    setPicture(null);
    setError("");
    nameField.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open, onClose]);

  if (!open) return null;

  const add = () => {
    const collapsed = collapse(name);
    if (collapsed === "") {
      setError("Give the garment a name.");
    } else if (props.names.some((n) => n.toLowerCase() === collapsed.toLowerCase())) {
      setError(`A garment called ${collapsed} already exists.`);
    } else {
      props.onAdd(collapsed, picture);
    }
  };

  return (
    <div className="fixed inset-0 z-40 flex justify-end">
      <div className="absolute inset-0 bg-foreground/40" onClick={onClose} aria-hidden="true" />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="add-garment-title"
        className="relative flex h-full w-full max-w-xl flex-col gap-3 overflow-y-auto bg-counter-surface p-4 shadow-xl"
      >
        <div className="flex items-center justify-between">
          <h2 id="add-garment-title" className="text-lg font-semibold">
            Add garment
          </h2>
          <Button variant="outline" size="sm" aria-label="Close panel" onClick={onClose}>
            <X size={16} />
          </Button>
        </div>
        <label className="flex flex-col gap-1 text-sm font-semibold">
          Name
          <Input
            ref={nameField}
            className="font-normal"
            maxLength={40}
            placeholder="For example, Leather jacket"
            value={name}
            onChange={(event) => {
              setName(event.target.value);
              setError("");
            }}
          />
        </label>
        <div className="flex items-center gap-3 text-sm">
          {picture ? (
            <img src={garmentPictureUrl(picture)} alt="" className="h-16 w-16 object-contain" />
          ) : null}
          <span>{picture ? "Picture chosen" : "No picture chosen"}</span>
        </div>
        <PicturePicker value={picture} onChange={setPicture} name="new-garment-picture" />
        {error ? (
          <p role="alert" className="text-sm text-destructive">
            {error}
          </p>
        ) : null}
        <div className="flex justify-end gap-2">
          <Button variant="outline" onClick={onClose}>
            Cancel
          </Button>
          <Button onClick={add}>Add to rate card</Button>
        </div>
      </div>
    </div>
  );
}
