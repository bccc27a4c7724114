// Runs the stream-reader benchmark through Vite's module runner, which understands TypeScript.
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";

await runnerImport(fileURLToPath(new URL("./stream-reader.ts", import.meta.url)), {
  configFile: false,
  logLevel: "warn",
  define: { __KOVA_SERVICE_URL__: JSON.stringify("http://127.0.0.1:1") },
});
