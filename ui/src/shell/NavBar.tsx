import { cn } from "../primitives/cn";
import { choiceVariants } from "../primitives/tabs";
import { useNavigation } from "./navigation-context";
import { useAccount } from "./session";

export function NavBar() {
  const { pages, page, choose } = useNavigation();
  const { role } = useAccount();
  const current = pages.currentSection(page);
  return (
    <nav
      className="flex flex-wrap gap-x-2 gap-y-1 border-b border-counter-line bg-counter-surface px-[clamp(16px,3vw,40px)] py-1 max-[620px]:px-3"
      aria-label="Workspace sections"
    >
      {pages.groupsForRole(role).map((group, index) => (
        <div
          key={group.name}
          className={cn(
            "flex flex-wrap items-center gap-1",
            index > 0 &&
              "min-[621px]:max-[1500px]:border-l min-[621px]:max-[1500px]:border-counter-line min-[621px]:max-[1500px]:pl-2",
          )}
          role="group"
          aria-label={group.name}
        >
          <span
            className="hidden w-full text-[11px] font-[750] uppercase tracking-[0.08em] text-counter-quiet-ink min-[1501px]:block"
            aria-hidden="true"
          >
            {group.name}
          </span>
          {group.sections.map(({ id, label, icon: Icon, NavMarker }) => {
            const active = id === current;
            return (
              <button
                key={id}
                type="button"
                className={cn(
                  choiceVariants({ chosen: active }),
                  "min-[621px]:max-[1500px]:px-2.5 max-[620px]:px-[9px] max-[620px]:py-[7px] max-[620px]:text-[14px]",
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
