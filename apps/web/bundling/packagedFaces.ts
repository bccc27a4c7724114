import type { Plugin } from "vite";

// The faces the first page draws its text in (body, headings, eyebrows): fetched alongside the script, so the text
// paints once in its own face instead of in a fallback first.
export const firstPageFaces = [
  "inter-tight-latin-400-normal",
  "inter-tight-latin-500-normal",
  "jetbrains-mono-latin-400-normal",
];

const fontFaceRule = /\/\*[^*]*\*\/\s*@font-face\s*\{[^}]*\}/g;
const latinSubset = /-latin(?:-ext)?-\d+-(?:normal|italic) \*\//;
const woffFallback = /,\s*url\([^)]*\.woff\)\s*format\(["']woff["']\)/g;

// A packaged weight's stylesheet cut to the Latin subsets Kova's texts use (each rule keeps its unicode-range, so
// latin-ext is fetched only for a character that needs it) and to WOFF2, which every engine Kova runs on reads.
export function latinWoff2Faces(css: string): string {
  const rules = css.match(fontFaceRule) ?? [];
  return rules
    .filter((rule) => latinSubset.test(rule))
    .map((rule) => rule.replace(woffFallback, ""))
    .join("\n\n");
}

export function preloadLinks(assetFiles: string[], faces: string[]): { href: string }[] {
  return faces.map((face) => {
    const file = assetFiles.find((name) => new RegExp(`(^|/)${face}-[\\w-]+\\.woff2$`).test(name));
    if (!file) {
      throw new Error(`the first page's face ${face} is not in the bundle`);
    }
    return { href: `/${file}` };
  });
}

// Trims the @fontsource weight stylesheets and preloads the first page's faces from the start page.
export function packagedFaces(): Plugin {
  return {
    name: "kova-packaged-faces",
    enforce: "pre",
    transform(code, id) {
      return /\/@fontsource\/[^/]+\/\d+\.css$/.test(id) ? { code: latinWoff2Faces(code), map: null } : null;
    },
    transformIndexHtml(_html, context) {
      if (!context.bundle) return [];
      return preloadLinks(Object.keys(context.bundle), firstPageFaces).map(({ href }) => ({
        tag: "link",
        attrs: { rel: "preload", as: "font", type: "font/woff2", crossorigin: true, href },
        injectTo: "head",
      }));
    },
  };
}
