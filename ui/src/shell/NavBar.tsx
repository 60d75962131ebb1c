import { cn } from "../primitives/cn";
import { groupsForRole, type NavChoice, type SectionId } from "./navigation";
import type { Role } from "./records";

export function NavBar(props: {
  role: Role;
  current: SectionId;
  draftInProgress: boolean;
  onChoose: (choice: NavChoice) => void;
}) {
  return (
    <nav className="counter-nav" aria-label="Workspace sections">
      {groupsForRole(props.role).map((group) => (
        <div key={group.name} className="counter-nav-group" role="group" aria-label={group.name}>
          <span className="counter-nav-label" aria-hidden="true">
            {group.name}
          </span>
          {group.sections.map(({ id, label, icon: Icon }) => {
            const active = id === props.current;
            return (
              <button
                key={id}
                type="button"
                className={cn("counter-nav-button", active && "active")}
                aria-current={active ? "page" : undefined}
                onClick={() => props.onChoose(id)}
              >
                <Icon size={16} aria-hidden="true" />
                {label}
                {id === "order" && props.draftInProgress ? (
                  <span className="counter-draft-dot" aria-hidden="true">
                    in progress
                  </span>
                ) : null}
              </button>
            );
          })}
        </div>
      ))}
    </nav>
  );
}
