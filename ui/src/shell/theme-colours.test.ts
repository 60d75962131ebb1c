// Every colour of the interface is a theme token set in theme.css: a style sheet names no colour
// of its own, and no class picks one from Tailwind's built-in palette or writes one inline.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { describe, expect, it } from "vitest";

const SRC = new URL("..", import.meta.url).pathname;

function files(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    return entry.isDirectory() ? files(path) : [path];
  });
}

const LITERAL_IN_CSS = /#[0-9a-f]{3,8}\b|\b(?:rgba?|hsla?)\((?!var\()/gi;
const LITERAL_IN_CLASSES =
  /\b(?:bg|text|border|ring|outline|fill|stroke|from|to|via|shadow|accent|decoration)-(?:\[(?:#|rgb|hsl)[^\]]*\]|(?:white|black|(?:slate|gray|zinc|neutral|stone|red|orange|amber|yellow|lime|green|emerald|teal|cyan|sky|blue|indigo|violet|purple|fuchsia|pink|rose)-\d{2,3})\b)/g;

function findings(): string[] {
  const found: string[] = [];
  for (const path of files(SRC)) {
    const name = relative(SRC, path);
    if (name === "shell/theme.css" || /\.test\.tsx?$/.test(name)) continue;
    const pattern = name.endsWith(".css")
      ? LITERAL_IN_CSS
      : /\.tsx?$/.test(name)
        ? LITERAL_IN_CLASSES
        : null;
    if (!pattern) continue;
    for (const match of readFileSync(path, "utf8").matchAll(pattern)) {
      found.push(`${name}: ${match[0]}`);
    }
  }
  return found;
}

describe("the interface's colours", () => {
  it("come from the theme tokens only", () => {
    expect(findings()).toEqual([]);
  });
});
