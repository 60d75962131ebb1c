import { cn } from "../primitives/cn";
import { choiceVariants } from "../primitives/tabs";
import { useNavigation } from "./navigation-context";
import { useAccount } from "./session";

export function NavBar() {
  const { pages, page, choose } = useNavigation();
  const { role } = useAccount();
  const current = pages.currentSection(page);
  return (
    <nav className="counter-nav" aria-label="Workspace sections">
      {pages.groupsForRole(role).map((group) => (
        <div key={group.name} className="counter-nav-group" role="group" aria-label={group.name}>
          <span className="counter-nav-label" aria-hidden="true">
            {group.name}
          </span>
          {group.sections.map(({ id, label, icon: Icon, NavMarker }) => {
            const active = id === current;
            return (
              <button
                key={id}
                type="button"
                className={cn(
                  "counter-nav-button",
                  choiceVariants({ chosen: active }),
                  active && "active",
                )}
                aria-current={active ? "page" : undefined}
                onClick={() => choose(id)}
              >
                {Icon ? <Icon size={16} aria-hidden="true" /> : null}
                {label}
                {NavMarker ? <NavMarker /> : null}
              </button>
            );
          })}
        </div>
      ))}
    </nav>
  );
}
