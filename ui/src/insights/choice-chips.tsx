// A row of chips of which the chosen ones are marked: the Sales screen's period, payment methods
// and graph detail.
import { Button } from "../primitives/button";
import { cn } from "../primitives/cn";
import { choiceVariants } from "../primitives/tabs";

export function ChoiceChips<Id extends string>(props: {
  label: string;
  choices: ReadonlyArray<readonly [Id, string]>;
  isChosen: (id: Id) => boolean;
  onChoose: (id: Id) => void;
}) {
  return (
    <div role="group" aria-label={props.label} className="flex flex-wrap gap-2">
      {props.choices.map(([id, text]) => {
        const chosen = props.isChosen(id);
        return (
          <Button
            key={id}
            size="sm"
            variant="outline"
            aria-pressed={chosen}
            className={cn(
              choiceVariants({ chosen }),
              "h-9",
              !chosen && "border-counter-field-line",
            )}
            onClick={() => props.onChoose(id)}
          >
            {text}
          </Button>
        );
      })}
    </div>
  );
}
