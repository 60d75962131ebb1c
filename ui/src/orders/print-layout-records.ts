// A bill laid out by the core, in points, with the origin at the page's top left and y growing
// downwards; a text's yPt is the top of its line.
export interface LayoutRule {
  x1Pt: number;
  x2Pt: number;
  yPt: number;
}

export interface LayoutText {
  text: string;
  sizePt: number;
  bold: boolean;
  xPt: number;
  yPt: number;
}

export interface LayoutPage {
  rules: LayoutRule[];
  lines: LayoutText[];
}

export interface PrintLayout {
  widthPt: number;
  heightPt: number;
  pages: LayoutPage[];
}
