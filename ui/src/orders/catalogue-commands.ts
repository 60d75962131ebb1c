import { callCounter } from "../shell/counter-client";
import type { CatalogueSnapshot } from "./catalogue-records";

export const counterGetCatalogue = () => callCounter<CatalogueSnapshot>("counter_get_catalogue");
