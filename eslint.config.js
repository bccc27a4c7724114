import js from "@eslint/js";
import importX from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";
import { createTypeScriptImportResolver } from "eslint-import-resolver-typescript";
import globals from "globals";
import tseslint from "typescript-eslint";

// Views keep out of each other's insides (another view is reached only through its index.ts), and the
// service client and the desktop bridge know nothing of the views or the shell.
const views = ["coach", "calibration", "today", "goals", "settings"];
const featureBoundaries = [
  ...views.flatMap((view) =>
    views
      .filter((other) => other !== view)
      .map((other) => ({ target: `./apps/web/${view}`, from: `./apps/web/${other}`, except: ["./index.ts"] })),
  ),
  ...["service", "desktop"].map((core) => ({
    target: `./apps/web/${core}`,
    from: ["./apps/web/shell", ...views.map((view) => `./apps/web/${view}`)],
  })),
];

export default tseslint.config(
  { ignores: ["build/**", "node_modules/**", "**/dist/**"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["apps/web/**/*.{ts,tsx}"],
    languageOptions: { globals: { ...globals.browser } },
    plugins: { "react-hooks": reactHooks, "import-x": importX },
    settings: {
      // Without these the cycle check never follows a TypeScript import.
      "import-x/extensions": [".ts", ".tsx", ".js"],
      "import-x/parsers": { "@typescript-eslint/parser": [".ts", ".tsx"] },
      "import-x/resolver-next": [createTypeScriptImportResolver({ project: "apps/web/tsconfig.json" })],
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "import-x/no-cycle": "error",
      "import-x/no-restricted-paths": ["error", { zones: featureBoundaries }],
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  {
    files: ["apps/web/e2e/**", "apps/desktop/e2e/**", "bench/**", "**/*.config.{js,ts}", "scripts/**"],
    languageOptions: { globals: { ...globals.node } },
  },
);
