// The catalogue read at sign-in, which the order screen, the order detail and the rate-card tab
// draw from. It is read again at every sign-in and forgotten at lock.
import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from "react";
import { required } from "../shell/notices";
import { counterGetCatalogue } from "./catalogue-commands";
import type { CatalogueSnapshot } from "./catalogue-records";

interface Catalogue {
  catalogue: CatalogueSnapshot | null;
  setCatalogue: (catalogue: CatalogueSnapshot | null) => void;
  // Reads the catalogue and keeps it; a refusal is the caller's to report.
  loadCatalogue: () => Promise<void>;
}

const CatalogueContext = createContext<Catalogue | null>(null);

export function CatalogueProvider(props: { children: ReactNode }) {
  const [catalogue, setCatalogue] = useState<CatalogueSnapshot | null>(null);
  const loadCatalogue = useCallback(async () => setCatalogue(await counterGetCatalogue()), []);
  const value = useMemo(
    () => ({ catalogue, setCatalogue, loadCatalogue }),
    [catalogue, loadCatalogue],
  );
  return <CatalogueContext.Provider value={value}>{props.children}</CatalogueContext.Provider>;
}

export function useCatalogue(): Catalogue {
  return required(useContext(CatalogueContext), "useCatalogue");
}
