import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// The built files are served from memory by the desktop host and by counter-bridge, so every
// reference stays relative and the page carries nothing inline (the security policy forbids it).
export default defineConfig({
  base: "./",
  plugins: [react()],
  build: {
    outDir: "../dist-desktop",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    reportCompressedSize: true,
    rollupOptions: {
      output: {
        entryFileNames: "assets/index-[hash].js",
        assetFileNames: "assets/index-[hash][extname]",
      },
    },
  },
});
