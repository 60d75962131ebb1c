import { cva } from "class-variance-authority";
import {
  createContext,
  useContext,
  type ButtonHTMLAttributes,
  type HTMLAttributes,
  type ReactNode,
} from "react";
import { cn } from "./cn";

// The look of one choice among several: the administrator tabs, the navigation's section buttons
// and the sign-in role toggle share it, the chosen one standing out.
export const choiceVariants = cva(
  "inline-flex items-center gap-2 whitespace-nowrap rounded-[10px] border border-transparent bg-transparent px-3 py-2 font-[650] text-counter-nav-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-ring",
  {
    variants: {
      chosen: {
        true: "border-counter-chosen-line bg-counter-chosen text-counter-chosen-ink",
        false: "",
      },
    },
    defaultVariants: { chosen: false },
  },
);

interface TabsState {
  value: string;
  onValueChange: (value: string) => void;
}

const TabsContext = createContext<TabsState | null>(null);

function useTabs(): TabsState {
  const state = useContext(TabsContext);
  if (!state) throw new Error("A tab is drawn outside its Tabs.");
  return state;
}

// Controlled tabs: the owner keeps the chosen value. Only the chosen tab's content is drawn, so
// a tab's content starts afresh each time it is chosen.
export function Tabs(props: TabsState & { children: ReactNode }) {
  const { value, onValueChange } = props;
  return (
    <TabsContext.Provider value={{ value, onValueChange }}>{props.children}</TabsContext.Provider>
  );
}

export function TabsList({ className, ...props }: HTMLAttributes<HTMLDivElement>) {
  return <div role="tablist" className={cn("flex flex-wrap gap-2", className)} {...props} />;
}

export function TabsTrigger({
  value,
  className,
  ...props
}: ButtonHTMLAttributes<HTMLButtonElement> & { value: string }) {
  const tabs = useTabs();
  const chosen = tabs.value === value;
  return (
    <button
      type="button"
      role="tab"
      aria-selected={chosen}
      className={cn(choiceVariants({ chosen }), className)}
      onClick={() => tabs.onValueChange(value)}
      {...props}
    />
  );
}

export function TabsContent({
  value,
  ...props
}: HTMLAttributes<HTMLDivElement> & { value: string }) {
  return useTabs().value === value ? <div role="tabpanel" {...props} /> : null;
}
