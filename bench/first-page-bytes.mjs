// What the first page costs: the start page with the script and stylesheet it loads before the
// first paint (the entry module and everything it imports statically), then each route's view
// chunk on top of that, and the font files, raw and Brotli-compressed as the host embeds them.
//
//   node bench/first-page-bytes.mjs [BUILD_DIR]   (default build/web)
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

const buildDir = process.argv[2] ?? "build/web";
const read = (path) => readFileSync(join(buildDir, path));
const brotliSize = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

// Static imports of a built module: `import"./x.js"` and `import{a}from"./x.js"`, never `import("./x.js")`.
function staticImports(path) {
  const source = read(path).toString();
  const found = new Set();
  for (const match of source.matchAll(/(?:\bimport|\bfrom)\s*"(\.\/[^"]+\.js)"/g)) {
    found.add(join("assets", match[1]));
  }
  return [...found];
}

function withStaticImports(entries) {
  const seen = new Set();
  const visit = (path) => {
    if (seen.has(path)) return;
    seen.add(path);
    staticImports(path).forEach(visit);
  };
  entries.forEach(visit);
  return seen;
}

function sizes(paths) {
  let raw = 0;
  let compressed = 0;
  for (const path of paths) {
    const bytes = read(path);
    raw += bytes.length;
    compressed += brotliSize(bytes);
  }
  return { raw, compressed };
}

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
function line(name, paths) {
  const { raw, compressed } = sizes(paths);
  console.log(`${name.padEnd(52)} ${kib(raw).padStart(11)} raw ${kib(compressed).padStart(11)} Brotli  (${paths.length} files)`);
}

const startPage = read("index.html").toString();
const referenced = (pattern) => [...startPage.matchAll(pattern)].map((match) => match[1].replace(/^\//, ""));
const scripts = referenced(/<script[^>]+src="([^"]+)"/g);
const preloaded = referenced(/<link[^>]+rel="modulepreload"[^>]+href="([^"]+)"/g);
const stylesheets = referenced(/<link[^>]+rel="stylesheet"[^>]+href="([^"]+)"/g);
const firstPageScripts = withStaticImports([...scripts, ...preloaded]);

console.log(`UI first page (${buildDir})`);
line("start page", ["index.html"]);
line("script before the first paint", [...firstPageScripts]);
line("stylesheet", stylesheets);
line("first page in all (start page, script, stylesheet)", ["index.html", ...firstPageScripts, ...stylesheets]);

const assets = readdirSync(join(buildDir, "assets"));
for (const chunk of assets.filter((name) => /View-[\w-]+\.js$/.test(name)).sort()) {
  const own = [...withStaticImports([join("assets", chunk)])].filter((path) => !firstPageScripts.has(path));
  line(`  + route chunk ${chunk.replace(/-[\w-]+\.js$/, "")}`, own);
}
const fonts = assets.filter((name) => /\.(woff2?|ttf|otf)$/.test(name)).map((name) => join("assets", name));
line("font files", fonts);
line("  of which WOFF2", fonts.filter((path) => path.endsWith(".woff2")));
