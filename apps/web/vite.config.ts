/// <reference types="vitest/config" />
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";
import { packagedFaces } from "./bundling/packagedFaces";

const webRoot = fileURLToPath(new URL(".", import.meta.url));
const repoRoot = fileURLToPath(new URL("../..", import.meta.url));

// The service base address is fixed at build time; the port is the one the local stand-in listens on.
const serviceBaseUrl = process.env.KOVA_SERVICE_URL ?? "http://127.0.0.1:8000";

export default defineConfig({
  root: webRoot,
  base: "/",
  publicDir: "public",
  plugins: [react(), packagedFaces()],
  define: {
    __KOVA_SERVICE_URL__: JSON.stringify(serviceBaseUrl),
  },
  build: {
    outDir: `${repoRoot}build/web`,
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
  },
  test: {
    root: webRoot,
    environment: "jsdom",
    setupFiles: ["./test-setup.ts"],
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["e2e/**", "node_modules/**"],
  },
});
