import type { Config } from "tailwindcss";

// The basic controls take their colours from these theme variables (set in src/shell/theme.css).
const themed = (name: string) => `hsl(var(--${name}))`;
// The counter's own palette, also set there: classes such as border-counter-field-line.
const counter = (names: string[]) =>
  Object.fromEntries(names.map((name) => [name, `var(--counter-${name})`]));

export default {
  content: ["./index.html", "./src/**/*.{ts,tsx}"],
  theme: {
    extend: {
      colors: {
        border: themed("border"),
        input: themed("input"),
        ring: themed("ring"),
        background: themed("background"),
        foreground: themed("foreground"),
        primary: { DEFAULT: themed("primary"), foreground: themed("primary-foreground") },
        secondary: { DEFAULT: themed("secondary"), foreground: themed("secondary-foreground") },
        muted: { DEFAULT: themed("muted"), foreground: themed("muted-foreground") },
        accent: { DEFAULT: themed("accent"), foreground: themed("accent-foreground") },
        destructive: {
          DEFAULT: themed("destructive"),
          foreground: themed("destructive-foreground"),
        },
        success: { DEFAULT: themed("success"), foreground: themed("success-foreground") },
        counter: counter([
          "surface",
          "ink",
          "heading",
          "quiet-ink",
          "label-ink",
          "nav-ink",
          "line",
          "card-line",
          "field-line",
          "chosen",
          "chosen-line",
          "chosen-ink",
        ]),
      },
      boxShadow: {
        card: "0 4px 18px var(--counter-card-shadow)",
      },
      borderRadius: {
        lg: "var(--radius)",
        md: "calc(var(--radius) - 2px)",
        sm: "calc(var(--radius) - 4px)",
      },
      fontFamily: {
        sans: ["Inter", "system-ui", "sans-serif"],
      },
    },
  },
  plugins: [],
} satisfies Config;
