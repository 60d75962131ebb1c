// A bill laid out by the core, in points, with the origin at the page's top left and y growing
// downwards; a text's yPt is the top of its line.
export type { LayoutPage, LayoutRule, LayoutText, PrintLayout } from "../shell/wire-records";
