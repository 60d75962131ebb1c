// Draws the garment pictures as SVG sources, one file per picture key, in one flat style: the same
// outline colour and width, one palette and the same 120-unit square frame with a margin, so the
// pictures sit together on the rate card. Run it by hand after changing a drawing; the ui build
// turns the sources into PNG files.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const out = process.argv[2] ?? new URL("../garments", import.meta.url).pathname;

const C = {
  ink: "#2f3a4a",
  white: "#f7f4ee",
  sky: "#8fbbe3",
  blue: "#4f7fc0",
  navy: "#34507e",
  denim: "#4a6fa5",
  red: "#d65a54",
  maroon: "#8e2f3a",
  gold: "#e3b341",
  green: "#6bb07a",
  teal: "#3fa39b",
  pink: "#e98fb0",
  purple: "#8f6cc2",
  orange: "#ef9f4a",
  brown: "#8a5a3b",
  tan: "#c99b6d",
  grey: "#a9b3bf",
  cream: "#efe2c4",
  yellow: "#f2d46b",
};

const shape = (d, fill, extra = "") => `<path d="${d}" fill="${fill}"${extra}/>`;
const line = (d) => `<path d="${d}" fill="none"/>`;
const dots = (pts, r = 1.6, fill = C.ink) =>
  pts
    .map(([x, y]) => `<circle cx="${x}" cy="${y}" r="${r}" fill="${fill}" stroke="none"/>`)
    .join("");
const rect = (x, y, w, h, fill, rx = 2) =>
  `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${rx}" fill="${fill}"/>`;
const group = (transform, body) => `<g transform="${transform}">${body}</g>`;

// A top: shoulders at y 22, hem at `hem`; sleeves none, short or long; `flare` widens the hem.
function top({ fill, hem = 96, sleeve = "long", flare = 0, neck = "round", half = 20 }) {
  const l = 60 - half;
  const r = 60 + half;
  const sleeveL = {
    none: `L${l + 2} 30 `,
    short: `L${l - 14} 44 L${l - 6} 50 L${l} 42 `,
    long: `L${l - 20} 78 L${l - 11} 81 L${l} 44 `,
    cap: `L${l - 8} 34 L${l - 2} 38 L${l} 34 `,
  }[sleeve];
  const sleeveR = {
    none: `L${r - 2} 30 `,
    short: `L${r} 42 L${r + 6} 50 L${r + 14} 44 `,
    long: `L${r} 44 L${r + 11} 81 L${r + 20} 78 `,
    cap: `L${r} 34 L${r + 2} 38 L${r + 8} 34 `,
  }[sleeve];
  const fixed =
    `M52 20 L${l} 24 ${sleeveL}L${l - flare} ${hem} L${r + flare} ${hem} ` +
    `${sleeve === "none" ? `L${r - 2} 30 ` : sleeveR}L${r} 24 L68 20 ` +
    (neck === "v" ? "L60 34 Z" : "Q60 30 52 20 Z");
  return shape(fixed, fill);
}

// Trousers from waist y `topY` to hem y `hem`: `half` is the half width of the waist, `leg` the
// width of one leg at the hem and `spread` how far the hem stands out past the waist.
function trousers({ fill, topY = 20, hem = 104, half = 20, leg = 16, crotch = 52, spread = 0 }) {
  const outerL = 60 - half - spread;
  const outerR = 60 + half + spread;
  const d =
    `M${60 - half} ${topY} L${outerL} ${hem} L${outerL + leg} ${hem} L60 ${crotch} ` +
    `L${outerR - leg} ${hem} L${outerR} ${hem} L${60 + half} ${topY} Z`;
  return shape(d, fill) + line(`M${60 - half} ${topY + 6} L${60 + half} ${topY + 6}`);
}

function skirt({ fill, topY = 40, hem = 104, half = 14, flare = 30 }) {
  const d = `M${60 - half} ${topY} L${60 - flare} ${hem} Q60 ${hem + 6} ${60 + flare} ${hem} L${60 + half} ${topY} Z`;
  return shape(d, fill);
}

const collar = (fill = C.white) =>
  shape("M52 20 L50 30 L60 28 Z", fill) + shape("M68 20 L70 30 L60 28 Z", fill);
const placket = (y1 = 28, y2 = 92, n = 5) =>
  line(`M60 ${y1} L60 ${y2}`) +
  dots(
    Array.from({ length: n }, (_, i) => [63, y1 + 6 + (i * (y2 - y1 - 10)) / Math.max(n - 1, 1)]),
    1.3,
  );
const stripes = (x1, x2, ys) => ys.map((y) => line(`M${x1} ${y} L${x2} ${y}`)).join("");

// A folded cloth seen from the front: a block with fold lines; `layers` stacked copies.
function folded({ fill, w = 64, h = 22, layers = 1, border = null, y0 = 0 }) {
  let s = "";
  for (let i = layers - 1; i >= 0; i--) {
    const x = 60 - w / 2 + i * 3;
    const y = 60 - (h * layers) / 2 + i * (h - 4) + y0;
    s += rect(x, y, w, h, fill, 4);
    s += line(`M${x + w * 0.25} ${y + 4} L${x + w * 0.25} ${y + h - 4}`);
    if (border)
      s += `<rect x="${x + 3}" y="${y + h - 7}" width="${w - 6}" height="4" fill="${border}" stroke="none"/>`;
  }
  return s;
}

function shoe(x, y, fill, sole = C.white, laces = true) {
  const d = `M${x} ${y} L${x + 6} ${y - 14} L${x + 20} ${y - 16} Q${x + 26} ${y - 6} ${x + 44} ${y - 4} Q${x + 50} ${y - 2} ${x + 50} ${y + 4} L${x} ${y + 4} Z`;
  return (
    shape(d, fill) +
    rect(x - 1, y + 2, 52, 6, sole, 3) +
    (laces
      ? line(`M${x + 16} ${y - 12} L${x + 22} ${y - 6} M${x + 20} ${y - 14} L${x + 26} ${y - 8}`)
      : "")
  );
}

function formalShoe(x, y, fill) {
  const d = `M${x} ${y} L${x + 4} ${y - 10} L${x + 18} ${y - 12} Q${x + 30} ${y - 4} ${x + 46} ${y - 3} Q${x + 54} ${y} ${x + 52} ${y + 4} L${x} ${y + 4} Z`;
  return (
    shape(d, fill) +
    rect(x - 1, y + 2, 54, 5, C.ink, 2) +
    line(`M${x + 18} ${y - 10} Q${x + 22} ${y - 4} ${x + 30} ${y - 5}`)
  );
}

function pillow(x, y, w, h, fill, pattern = true) {
  const d = `M${x} ${y} Q${x + w / 2} ${y + 5} ${x + w} ${y} Q${x + w - 5} ${y + h / 2} ${x + w} ${y + h} Q${x + w / 2} ${y + h - 5} ${x} ${y + h} Q${x + 5} ${y + h / 2} ${x} ${y} Z`;
  return (
    shape(d, fill) + (pattern ? line(`M${x + 8} ${y + h / 2} L${x + w - 8} ${y + h / 2}`) : "")
  );
}

function sofa(fill, cushions) {
  let s =
    rect(16, 40, 88, 40, fill, 8) +
    rect(10, 54, 16, 36, fill, 6) +
    rect(94, 54, 16, 36, fill, 6) +
    rect(24, 66, 72, 22, fill, 4) +
    line("M60 66 L60 88") +
    line("M20 90 L20 98 M100 90 L100 98");
  if (cushions)
    s += pillow(30, 46, 22, 18, C.yellow, false) + pillow(68, 46, 22, 18, C.teal, false);
  return s;
}

function curtainPanel(x, y, w, h, fill, tie = false) {
  let s = shape(
    `M${x} ${y} L${x + w} ${y} ${tie ? `Q${x + w * 0.4} ${y + h * 0.6} ${x + w * 0.8} ${y + h}` : `L${x + w} ${y + h}`} L${x} ${y + h} Z`,
    fill,
  );
  for (let i = 1; i < 3; i++)
    s += line(
      `M${x + (w * i) / 3} ${y + 2} L${x + (w * i) / 3 - (tie ? w * 0.1 : 0)} ${y + h * (tie ? 0.55 : 0.95)}`,
    );
  return s;
}

const rod = (x1, x2, y) =>
  line(`M${x1} ${y} L${x2} ${y}`) +
  dots(
    [
      [x1, y],
      [x2, y],
    ],
    2.4,
  );

const drawings = {
  "shirt-only": () => top({ fill: C.sky }) + collar() + placket() + rect(66, 36, 9, 9, C.sky, 1),
  shirt: () =>
    group(
      "translate(22 0)",
      trousers({ fill: C.navy, topY: 40, hem: 112, half: 13, leg: 11, crotch: 66 }),
    ) + group("translate(0 4) scale(0.66)", top({ fill: C.sky }) + collar() + placket(28, 92, 4)),
  "polo-tshirt": () =>
    top({ fill: C.green, sleeve: "short", hem: 92 }) +
    shape("M52 20 L54 28 L60 26 L66 28 L68 20 Q60 24 52 20 Z", C.white) +
    line("M60 26 L60 40") +
    dots(
      [
        [62, 31],
        [62, 37],
      ],
      1.2,
    ),
  tshirt: () => top({ fill: C.red, sleeve: "short", hem: 92 }) + line("M53 21 Q60 28 67 21"),
  jeans: () =>
    trousers({ fill: C.denim, half: 22, leg: 17 }) +
    line("M42 26 Q46 34 52 30 M78 26 Q74 34 68 30") +
    line("M60 26 L60 44") +
    dots([[60, 23]], 1.6, C.gold),
  trousers: () =>
    trousers({ fill: C.grey, half: 20, leg: 17 }) + line("M50 30 L48 100 M70 30 L72 100"),
  shorts: () =>
    trousers({ fill: C.tan, topY: 34, hem: 80, half: 24, leg: 22, crotch: 62, spread: 4 }),
  suit: () =>
    group(
      "translate(16 0) scale(0.74)",
      top({ fill: C.navy, hem: 90 }) +
        shape("M52 20 L60 52 L68 20 L66 20 L60 40 L54 20 Z", C.white) +
        line("M52 20 L56 40 L60 52 M68 20 L64 40 L60 52") +
        dots(
          [
            [60, 62],
            [60, 72],
          ],
          1.6,
        ),
    ) +
    group(
      "translate(38 0) scale(0.6)",
      trousers({ fill: C.navy, topY: 120, hem: 196, half: 18, leg: 15, crotch: 146 }),
    ),
  coat: () =>
    top({ fill: C.brown, hem: 104, flare: 4 }) +
    line("M52 20 L56 44 L60 60 M68 20 L64 44 L60 60 M60 60 L60 104") +
    dots(
      [
        [64, 70],
        [64, 84],
      ],
      1.8,
    ) +
    line("M44 80 L52 80 M68 80 L76 80"),
  "zip-jacket": () =>
    top({ fill: C.orange, hem: 90 }) +
    line("M60 24 L60 90") +
    shape("M50 20 Q60 6 70 20 Q60 26 50 20 Z", C.orange) +
    stripes(40, 80, [86]) +
    line("M30 76 L40 76 M80 76 L90 76") +
    line("M45 60 L52 66 M75 60 L68 66"),
  jacket: () =>
    top({ fill: C.teal, hem: 92 }) +
    line("M52 20 L57 42 L60 56 M68 20 L63 42 L60 56 M60 56 L60 92") +
    dots(
      [
        [63, 66],
        [63, 78],
      ],
      1.7,
    ) +
    rect(44, 70, 10, 4, C.teal, 1) +
    rect(66, 70, 10, 4, C.teal, 1),
  "nehru-jacket": () =>
    top({ fill: C.cream, sleeve: "none", hem: 92 }) +
    shape("M52 20 L52 15 L68 15 L68 20 Q60 24 52 20 Z", C.cream) +
    line("M60 22 L60 92") +
    dots(
      [
        [60, 32],
        [60, 44],
        [60, 56],
        [60, 68],
        [60, 80],
      ],
      1.7,
      C.gold,
    ) +
    rect(46, 40, 8, 3, C.cream, 1),
  sweater: () =>
    top({ fill: C.purple }) +
    line("M52 20 Q60 30 68 20") +
    stripes(40, 80, [88, 92]) +
    line("M40 80 L31 80 M80 80 L89 80") +
    line("M46 40 L74 40 M46 48 L74 48"),
  shawl: () =>
    shape("M16 28 L104 28 L96 92 L24 92 Z", C.maroon) +
    `<path d="M22 36 L98 36 L92 84 L28 84 Z" fill="none" stroke="${C.gold}" stroke-width="2"/>` +
    line(
      "M28 92 L26 102 M36 92 L35 102 M44 92 L44 102 M52 92 L52 102 M60 92 L60 102 M68 92 L68 102 M76 92 L76 102 M84 92 L85 102 M92 92 L94 102",
    ),
  kurta: () =>
    top({ fill: C.white, hem: 108, flare: 6 }) +
    shape("M56 20 L56 14 L64 14 L64 20 Z", C.white) +
    placket(22, 50, 3) +
    line("M36 90 L38 108 M84 90 L82 108"),
  "kurta-pyjama": () =>
    group(
      "translate(24 0) scale(0.6)",
      top({ fill: C.yellow, hem: 108, flare: 6 }) + placket(22, 50, 3),
    ) +
    group(
      "translate(30 0) scale(0.5)",
      trousers({ fill: C.white, topY: 130, hem: 228, half: 18, leg: 16, crotch: 168, spread: 2 }),
    ),
  sherwani: () =>
    top({ fill: C.gold, hem: 108, flare: 4 }) +
    shape("M54 20 L54 14 L66 14 L66 20 Z", C.gold) +
    line("M60 20 L60 108") +
    dots(
      [
        [63, 30],
        [63, 40],
        [63, 50],
        [63, 60],
        [63, 70],
        [63, 80],
      ],
      1.8,
      C.maroon,
    ) +
    `<path d="M42 100 L78 100" stroke="${C.maroon}" stroke-width="3"/>`,
  pyjama: () =>
    trousers({ fill: C.white, half: 22, leg: 20, spread: 2 }) +
    line("M56 26 Q58 34 54 38 M64 26 Q62 34 66 38"),
  dhoti: () =>
    shape("M30 22 L90 22 L96 100 L66 100 L60 70 L54 100 L24 100 Z", C.white) +
    line("M60 22 L60 70 M44 28 L40 96 M76 28 L80 96") +
    `<path d="M26 96 L52 96 M68 96 L94 96" stroke="${C.gold}" stroke-width="3"/>`,
  lungi: () =>
    shape("M28 22 L92 22 L98 104 L22 104 Z", C.teal) +
    line(
      "M28 30 L92 30 M26 50 L94 50 M25 70 L95 70 M23 90 L97 90 M44 22 L40 104 M60 22 L60 104 M76 22 L80 104",
    ) +
    line("M60 30 L70 40"),
  saree: () =>
    skirt({ fill: C.pink, topY: 44, hem: 108, half: 16, flare: 34 }) +
    line("M54 64 L50 106 M60 64 L60 108 M66 64 L70 106") +
    shape("M44 18 L58 16 L86 80 L76 92 Z", C.pink) +
    `<path d="M58 16 L86 80" stroke="${C.gold}" stroke-width="3"/>` +
    `<path d="M28 102 Q60 112 92 102" fill="none" stroke="${C.gold}" stroke-width="3"/>`,
  "heavy-saree": () =>
    skirt({ fill: C.maroon, topY: 44, hem: 108, half: 16, flare: 34 }) +
    shape("M44 18 L58 16 L86 80 L76 92 Z", C.maroon) +
    `<path d="M58 16 L86 80 M44 18 L76 92" stroke="${C.gold}" stroke-width="4"/>` +
    `<path d="M28 100 Q60 110 92 100" fill="none" stroke="${C.gold}" stroke-width="6"/>` +
    dots(
      [
        [40, 70],
        [50, 84],
        [36, 90],
        [62, 60],
        [58, 80],
        [70, 96],
        [46, 60],
      ],
      2.2,
      C.gold,
    ),
  "saree-blouse": () =>
    top({ fill: C.gold, sleeve: "short", hem: 60, half: 20, neck: "v" }) +
    line("M44 54 Q60 62 76 54") +
    line("M36 44 L44 40 M84 44 L76 40"),
  blouse: () =>
    top({ fill: C.pink, sleeve: "short", hem: 78, neck: "v" }) +
    line("M60 34 L60 78") +
    dots(
      [
        [62, 44],
        [62, 56],
        [62, 68],
      ],
      1.4,
    ) +
    line("M40 70 Q60 76 80 70"),
  petticoat: () =>
    skirt({ fill: C.white, topY: 20, hem: 106, half: 18, flare: 30 }) +
    line("M42 28 L78 28") +
    line("M58 28 Q56 38 52 40 M62 28 Q64 38 68 40"),
  churidar: () =>
    group("translate(24 0) scale(0.6)", top({ fill: C.green, hem: 120, flare: 10, neck: "v" })) +
    group(
      "translate(30 0) scale(0.5)",
      trousers({ fill: C.white, topY: 150, hem: 232, half: 14, leg: 9, crotch: 175, spread: -3 }) +
        line("M38 212 L50 212 M38 220 L50 220 M70 212 L82 212 M70 220 L82 220"),
    ) +
    shape("M70 12 Q96 40 88 100 L80 100 Q86 46 64 16 Z", C.pink),
  salwar: () =>
    shape("M38 20 L82 20 L98 92 L80 100 L66 104 L60 60 L54 104 L40 100 L22 92 Z", C.cream) +
    line(
      "M38 26 L82 26 M24 94 Q30 100 40 100 M96 94 Q90 100 80 100 M30 60 Q34 80 40 94 M90 60 Q86 80 80 94",
    ),
  kurti: () =>
    top({ fill: C.orange, hem: 82, sleeve: "short", flare: 4, neck: "v" }) +
    dots(
      [
        [52, 52],
        [60, 60],
        [68, 52],
        [52, 68],
        [68, 68],
      ],
      2,
      C.white,
    ),
  "long-kurti": () =>
    top({ fill: C.teal, hem: 110, sleeve: "long", flare: 8, neck: "v" }) +
    line("M40 84 L36 110 M80 84 L84 110") +
    dots(
      [
        [60, 50],
        [60, 62],
        [60, 74],
      ],
      2,
      C.yellow,
    ),
  anarkali: () =>
    shape(
      "M52 18 L42 22 L44 48 L16 106 Q60 114 104 106 L76 48 L78 22 L68 18 Q60 28 52 18 Z",
      C.purple,
    ) +
    line(
      "M44 48 L76 48 M40 60 L28 104 M52 60 L48 108 M60 60 L60 110 M68 60 L72 108 M80 60 L92 104",
    ) +
    shape("M42 22 L30 60 L36 62 L44 36 Z", C.purple) +
    shape("M78 22 L90 60 L84 62 L76 36 Z", C.purple),
  palazzo: () =>
    trousers({ fill: C.yellow, half: 18, leg: 26, spread: 10, crotch: 60 }) +
    line("M48 30 L38 104 M72 30 L82 104"),
  leggings: () => trousers({ fill: "#5a6474", half: 16, leg: 10, spread: -4, crotch: 44 }),
  dupatta: () =>
    shape("M20 16 Q60 34 100 16 L96 34 Q60 52 24 34 Z", C.pink) +
    shape("M24 34 L36 104 L50 104 L40 38 Z", C.pink) +
    shape("M96 34 L84 104 L70 104 L80 38 Z", C.pink) +
    line(
      "M36 104 L34 110 M43 104 L42 110 M50 104 L50 110 M70 104 L70 110 M77 104 L78 110 M84 104 L86 110",
    ),
  "lehenga-cotton": () =>
    skirt({ fill: C.yellow, topY: 22, hem: 104, half: 16, flare: 42 }) +
    line("M44 30 L76 30") +
    line("M52 30 L40 104 M60 30 L60 108 M68 30 L80 104") +
    `<path d="M22 100 Q60 110 98 100" fill="none" stroke="${C.green}" stroke-width="3"/>`,
  lehenga: () =>
    group("translate(0 0)", top({ fill: C.red, sleeve: "short", hem: 40, half: 16, neck: "v" })) +
    skirt({ fill: C.red, topY: 46, hem: 108, half: 16, flare: 40 }) +
    line("M52 50 L40 106 M60 50 L60 110 M68 50 L80 106") +
    `<path d="M22 104 Q60 114 98 104" fill="none" stroke="${C.gold}" stroke-width="3"/>`,
  "lehenga-heavy": () =>
    skirt({ fill: C.maroon, topY: 22, hem: 104, half: 16, flare: 42 }) +
    `<path d="M44 28 L76 28" stroke="${C.gold}" stroke-width="4"/>` +
    `<path d="M22 98 Q60 108 98 98" fill="none" stroke="${C.gold}" stroke-width="7"/>` +
    dots(
      [
        [50, 44],
        [70, 44],
        [60, 56],
        [44, 66],
        [76, 66],
        [54, 76],
        [66, 76],
        [36, 84],
        [84, 84],
        [60, 88],
      ],
      2.4,
      C.gold,
    ),
  gown: () =>
    shape("M50 14 L46 40 L22 108 Q60 116 98 108 L74 40 L70 14 Q60 24 50 14 Z", C.blue) +
    line("M46 40 Q60 46 74 40 M56 46 L46 110 M64 46 L74 110"),
  dress: () =>
    top({ fill: C.pink, sleeve: "cap", hem: 46, half: 14 }) +
    skirt({ fill: C.pink, topY: 46, hem: 88, half: 14, flare: 30 }) +
    line("M46 46 L74 46") +
    dots(
      [
        [50, 62],
        [62, 70],
        [72, 60],
        [42, 78],
        [78, 80],
        [58, 82],
      ],
      2,
      C.white,
    ),
  "heavy-frock": () =>
    top({ fill: C.purple, sleeve: "cap", hem: 42, half: 14 }) +
    skirt({ fill: C.purple, topY: 42, hem: 70, half: 14, flare: 26 }) +
    shape("M34 66 L86 66 L98 88 Q60 96 22 88 Z", C.pink) +
    shape("M24 86 L96 86 L104 104 Q60 112 16 104 Z", C.purple) +
    `<path d="M46 42 L74 42" stroke="${C.gold}" stroke-width="3"/>` +
    dots(
      [
        [40, 78],
        [60, 80],
        [80, 78],
        [34, 98],
        [60, 102],
        [86, 98],
      ],
      2,
      C.gold,
    ),
  uniform: () =>
    group(
      "translate(24 0) scale(0.6)",
      top({ fill: C.white, sleeve: "short", hem: 92 }) +
        collar() +
        placket(28, 88, 4) +
        shape("M57 28 L63 28 L64 60 L60 66 L56 60 Z", C.navy),
    ) +
    group(
      "translate(30 0) scale(0.5)",
      trousers({ fill: C.navy, topY: 124, hem: 200, half: 22, leg: 22, crotch: 160, spread: 4 }),
    ),
  "baby-clothes": () =>
    shape(
      "M48 24 L36 30 L26 44 L34 50 L42 44 L42 78 L50 96 L70 96 L78 78 L78 44 L86 50 L94 44 L84 30 L72 24 Q60 34 48 24 Z",
      C.yellow,
    ) +
    line("M50 96 Q60 86 70 96") +
    dots(
      [
        [60, 44],
        [60, 56],
        [60, 68],
      ],
      1.8,
      C.white,
    ) +
    `<circle cx="48" cy="60" r="4" fill="${C.sky}"/>`,
  apron: () =>
    shape("M46 18 L74 18 L74 40 L88 46 L84 104 L36 104 L32 46 L46 40 Z", C.red) +
    line("M46 18 Q60 6 74 18 M32 46 L14 56 M88 46 L106 56") +
    rect(48, 66, 24, 16, C.red, 2) +
    line("M60 66 L60 82"),
  shoes: () => shoe(10, 66, C.blue) + shoe(56, 92, C.blue),
  "leather-shoes": () => formalShoe(10, 66, C.brown) + formalShoe(56, 92, C.brown),
  "bedsheet-single-folded": () => folded({ fill: C.sky, w: 60, h: 24, layers: 2, border: C.blue }),
  "bedsheet-single": () =>
    shape("M30 20 L90 20 L96 104 L24 104 Z", C.sky) +
    `<path d="M27 92 L93 92" stroke="${C.blue}" stroke-width="4"/>` +
    dots(
      [
        [44, 40],
        [60, 52],
        [76, 40],
        [44, 64],
        [76, 64],
        [60, 76],
      ],
      2.4,
      C.white,
    ),
  "bedsheet-double-folded": () =>
    folded({ fill: C.green, w: 84, h: 22, layers: 3, border: C.teal }),
  "bedsheet-double": () =>
    shape("M12 24 L108 24 L112 100 L8 100 Z", C.green) +
    `<path d="M10 88 L110 88" stroke="${C.teal}" stroke-width="4"/>` +
    dots(
      [
        [28, 42],
        [48, 54],
        [68, 42],
        [88, 54],
        [28, 68],
        [68, 68],
        [48, 78],
        [90, 76],
      ],
      2.4,
      C.white,
    ),
  "pillow-cover-pair": () => pillow(10, 34, 56, 38, C.pink) + pillow(54, 52, 56, 38, C.pink),
  "pillow-cover": () =>
    pillow(18, 34, 84, 54, C.cream) +
    `<rect x="30" y="46" width="60" height="30" rx="4" fill="none"/>`,
  "blanket-single": () =>
    folded({ fill: C.red, w: 64, h: 30, layers: 2 }) + line("M32 38 L92 38 M32 64 L92 64"),
  "blanket-double": () =>
    folded({ fill: C.navy, w: 88, h: 28, layers: 2, border: C.sky }) +
    line("M20 36 L104 36 M20 62 L104 62"),
  quilt: () =>
    rect(16, 16, 88, 88, C.orange, 6) +
    line(
      "M16 38 L38 16 M16 60 L60 16 M16 82 L82 16 M16 104 L104 16 M38 104 L104 38 M60 104 L104 60 M82 104 L104 82",
    ) +
    line("M16 38 L82 104 M16 16 L104 104 M38 16 L104 82 M60 16 L104 60 M16 60 L60 104"),
  "window-curtain": () =>
    rect(28, 26, 64, 62, C.sky, 2) +
    line("M60 26 L60 88 M28 57 L92 57") +
    rod(16, 104, 20) +
    curtainPanel(18, 20, 26, 76, C.green, true) +
    `<g transform="translate(120 0) scale(-1 1)">${curtainPanel(18, 20, 26, 76, C.green, true)}</g>`,
  "door-curtain": () =>
    rod(28, 92, 12) +
    curtainPanel(32, 12, 56, 96, C.purple) +
    stripes(32, 88, [96]) +
    dots(
      [
        [40, 12],
        [52, 12],
        [68, 12],
        [80, 12],
      ],
      2.2,
    ),
  curtain: () =>
    rod(12, 108, 14) +
    curtainPanel(16, 14, 42, 92, C.maroon) +
    curtainPanel(62, 14, 42, 92, C.maroon),
  "sofa-cover-fitted": () => sofa(C.tan, false) + line("M20 48 L100 48"),
  "sofa-cover": () => sofa(C.blue, true),
  "table-cloth-draped": () =>
    shape("M14 44 L106 44 L100 86 L20 86 Z", C.red) +
    line("M30 44 L28 86 M50 44 L49 86 M70 44 L71 86 M90 44 L92 86") +
    shape("M24 30 L96 30 L106 44 L14 44 Z", C.red) +
    line("M28 86 L28 104 M92 86 L92 104"),
  "table-cloth": () => {
    let s = rect(14, 14, 92, 92, C.white, 4);
    for (let i = 0; i < 4; i++)
      for (let j = 0; j < 4; j++)
        if ((i + j) % 2 === 0)
          s += `<rect x="${14 + i * 23}" y="${14 + j * 23}" width="23" height="23" fill="${C.red}" stroke="none"/>`;
    return s + rect(14, 14, 92, 92, "none", 4);
  },
  towel: () =>
    folded({ fill: C.teal, w: 70, h: 20, layers: 3, border: C.white }) + line("M25 28 L95 28"),
  footmat: () =>
    rect(20, 34, 80, 52, C.brown, 6) +
    rect(28, 42, 64, 36, C.tan, 4) +
    line(
      "M20 40 L12 40 M20 50 L12 50 M20 60 L12 60 M20 70 L12 70 M20 80 L12 80 M100 40 L108 40 M100 50 L108 50 M100 60 L108 60 M100 70 L108 70 M100 80 L108 80",
    ),
};

mkdirSync(out, { recursive: true });
for (const [key, draw] of Object.entries(drawings)) {
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120" width="627" height="627">` +
    `<g stroke="${C.ink}" stroke-width="2.2" stroke-linejoin="round" stroke-linecap="round">${draw()}</g></svg>\n`;
  writeFileSync(join(out, `${key}.svg`), svg);
}
console.log(`${Object.keys(drawings).length} garment drawings written to ${out}`);
