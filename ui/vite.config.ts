import { defineConfig } from "vite";

// The built files are served from memory by the desktop host and by counter-bridge, so every
// reference stays relative and the page carries nothing inline (the security policy forbids it).
// JSX is compiled by Vite's own esbuild with the automatic runtime that tsconfig.json names.
export default defineConfig({
  base: "./",
  build: {
    outDir: "../dist-desktop",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    reportCompressedSize: true,
    rollupOptions: {
      // The icon library marks its modules for server rendering ("use client"); a single-page
      // bundle has no use for the mark, and dropping it is harmless.
      onwarn(warning, warn) {
        if (warning.code !== "MODULE_LEVEL_DIRECTIVE") warn(warning);
      },
      output: {
        entryFileNames: "assets/index-[hash].js",
        assetFileNames: "assets/index-[hash][extname]",
      },
    },
  },
});
