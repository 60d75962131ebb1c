// State that a tab of the Admin page keeps while the page is shown, so that it survives a visit
// to another tab (the staff form's texts, the last lists read) and is gone once the page is left.
import {
  createContext,
  useCallback,
  useContext,
  useRef,
  useState,
  type Dispatch,
  type ReactNode,
  type SetStateAction,
} from "react";
import { required } from "./notices";

type Store = [Record<string, unknown>, Dispatch<SetStateAction<Record<string, unknown>>>];

const AdminStateContext = createContext<Store | null>(null);

export function AdminStateProvider(props: { children: ReactNode }) {
  const store = useState<Record<string, unknown>>({});
  return <AdminStateContext.Provider value={store}>{props.children}</AdminStateContext.Provider>;
}

// key: unique across the tabs; initial: the value until the tab first sets one.
export function useAdminState<T>(key: string, initial: T): [T, Dispatch<SetStateAction<T>>] {
  const [store, setStore] = required(useContext(AdminStateContext), "useAdminState");
  const first = useRef(initial);
  first.current = initial;
  const value = key in store ? (store[key] as T) : initial;
  const setValue = useCallback<Dispatch<SetStateAction<T>>>(
    (next) =>
      setStore((current) => {
        const old = (key in current ? current[key] : first.current) as T;
        const value = typeof next === "function" ? (next as (old: T) => T)(old) : next;
        return { ...current, [key]: value };
      }),
    [key, setStore],
  );
  return [value, setValue];
}
