// Every page of the signed-in counter: the join of each area's list. A new screen is one entry in
// its area's pages.ts; a new area adds its list here.
import { insightsPages } from "../insights/pages";
import { intakePages } from "../intake/pages";
import { officePages } from "../office/pages";
import { printingPages } from "../printing/pages";
import { shopSettingsPages } from "../shop_settings/pages";
import { trackingPages } from "../tracking/pages";
import { adminPages } from "./admin/pages";
import { makePageTable } from "../shell/page-table";

export const PAGES = makePageTable([
  ...intakePages,
  ...trackingPages,
  ...printingPages,
  ...insightsPages,
  ...officePages,
  ...adminPages,
  ...shopSettingsPages,
]);
