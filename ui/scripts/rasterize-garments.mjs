// Runs before vite build: turns each garment drawing ui/garments/K.svg into the square 627 px
// transparent picture K-transparent.png that the interface shows. The PNGs are kept in
// ui/.garment-png/ with the digest of the drawing each was made from, so a build redraws only
// the pictures whose drawing changed.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const SIZE = 627;
const ui = new URL("..", import.meta.url).pathname;
const sources = join(ui, "garments");
const out = join(ui, ".garment-png");
const manifestPath = join(out, "digests.json");

mkdirSync(out, { recursive: true });
const before = existsSync(manifestPath) ? JSON.parse(readFileSync(manifestPath, "utf8")) : {};
const after = {};
let drawn = 0;
for (const name of readdirSync(sources).filter((n) => n.endsWith(".svg"))) {
  const key = name.slice(0, -4);
  const png = join(out, `${key}-transparent.png`);
  const digest = createHash("sha256")
    .update(readFileSync(join(sources, name)))
    .digest("hex");
  after[key] = digest;
  if (before[key] === digest && existsSync(png)) continue;
  try {
    execFileSync("rsvg-convert", [
      "-w",
      `${SIZE}`,
      "-h",
      `${SIZE}`,
      "-o",
      png,
      join(sources, name),
    ]);
  } catch (error) {
    console.error(
      `rasterize-garments: rsvg-convert failed on ${name} (is librsvg2-bin installed?)`,
    );
    process.exit(1);
  }
  drawn += 1;
}
// Pictures whose drawing is gone go too.
for (const name of readdirSync(out).filter((n) => n.endsWith("-transparent.png"))) {
  if (!(name.slice(0, -"-transparent.png".length) in after)) rmSync(join(out, name));
}
writeFileSync(manifestPath, JSON.stringify(after, null, 1));
console.log(`rasterize-garments: ${Object.keys(after).length} pictures, ${drawn} drawn`);
