// Runs after vite build: copies the garment pictures beside the page (and keeps them small) and checks what the hosts
// rely on: one module script and one style sheet under ./assets/, nothing inline, and a script
// small enough to stay quick to decompress and parse inside the desktop window.
import { copyFileSync, mkdirSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

// A guard against a large library slipping in, sized for every screen of the program (the order
// screens alone brought it to about 104 kB); raise it only for screens, never for a dependency.
const SCRIPT_GZIP_LIMIT = 140 * 1000;
const PICTURES_LIMIT = 3 * 1000 * 1000;
const ui = new URL("..", import.meta.url).pathname;
const dist = join(ui, "..", "dist-desktop");

function fail(message) {
  console.error(`after-build: ${message}`);
  process.exit(1);
}

// The pictures drawn by rasterize-garments.mjs before the build.
const garments = join(ui, ".garment-png");
mkdirSync(join(dist, "garments"), { recursive: true });
let pictureBytes = 0;
for (const name of readdirSync(garments).filter((n) => n.endsWith(".png"))) {
  copyFileSync(join(garments, name), join(dist, "garments", name));
  pictureBytes += statSync(join(garments, name)).size;
}
if (pictureBytes > PICTURES_LIMIT) fail(`the garment pictures are ${pictureBytes} bytes`);

const page = readFileSync(join(dist, "index.html"), "utf8");
if (!page.includes("<head>")) fail("index.html must have a bare <head> tag for the test host");
if (/<style[\s>]/i.test(page) || /\sstyle\s*=/i.test(page)) fail("index.html has an inline style");
const scripts = [...page.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/gi)];
if (scripts.some(([, attrs, body]) => !/\ssrc=/.test(attrs) || body.trim() !== "")) {
  fail("index.html has an inline script");
}
const scriptPaths = scripts.map(([, attrs]) => /\ssrc="([^"]+)"/.exec(attrs)?.[1]);
const sheetPaths = [...page.matchAll(/<link\b[^>]*rel="stylesheet"[^>]*href="([^"]+)"/gi)].map(
  (m) => m[1],
);
const tagged = /^\.\/assets\/index-[\w-]+\.(js|css)$/;
if (scriptPaths.length !== 1 || !tagged.test(scriptPaths[0] ?? "")) {
  fail(`expected one module script under ./assets/, found ${scriptPaths.join(", ")}`);
}
if (sheetPaths.length !== 1 || !tagged.test(sheetPaths[0])) {
  fail(`expected one style sheet under ./assets/, found ${sheetPaths.join(", ")}`);
}
const assets = readdirSync(join(dist, "assets"));
if (assets.length !== 2) fail(`assets/ should hold one script and one style sheet: ${assets}`);

const script = readFileSync(join(dist, scriptPaths[0]));
const gzipped = gzipSync(script, { level: 9 }).length;
console.log(
  `after-build: script ${(script.length / 1000).toFixed(1)} kB, ${(gzipped / 1000).toFixed(1)} kB gzip (limit ${SCRIPT_GZIP_LIMIT / 1000} kB)`,
);
if (gzipped > SCRIPT_GZIP_LIMIT) fail("the script is over its compressed size limit");
