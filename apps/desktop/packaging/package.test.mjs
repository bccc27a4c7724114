// The Debian package as dpkg sees it: its control data declares the libraries Kova links, and it
// holds the executable, the menu entry, the metainfo, every icon and the login entry.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const packageDir = fileURLToPath(new URL("../../../build/desktop/package/", import.meta.url));
const debs = readdirSync(packageDir).filter((name) => /^kova_.*\.deb$/.test(name));
const deb = `${packageDir}${debs.at(-1)}`;
const dpkgDeb = (...args) => execFileSync("dpkg-deb", [...args, deb], { encoding: "utf8" });
// One file of the package's control or file-system archive.
const member = (archive, path) =>
  execFileSync("sh", ["-c", `dpkg-deb ${archive} "$0" | tar -xO "$1"`, deb, path], { encoding: "utf8" });

test("the package is named, versioned and depends on the toolkit libraries it links", () => {
  assert.equal(debs.length, 1, `expected one package in ${packageDir}: ${debs.join(", ")}`);
  const field = (name) => dpkgDeb("--field").match(new RegExp(`^${name}: (.*)$`, "m"))?.[1];
  assert.equal(field("Package"), "kova");
  assert.equal(field("Version"), "0.1.0");
  assert.equal(field("Description"), "Kova desktop companion");
  const depends = field("Depends").split(", ").map((dependency) => dependency.split(" ")[0]);
  for (const library of [
    "libgtk-3-0",
    "libwebkit2gtk-4.1-0",
    "libayatana-appindicator3-1",
    "libsecret-1-0",
    "libbrotli1",
  ]) {
    assert.ok(depends.includes(library), `Depends lacks ${library}: ${depends.join(", ")}`);
  }
  // The login entry lives in /etc, so an edit by the administrator survives an upgrade.
  assert.equal(member("--ctrl-tarfile", "./conffiles"), "/etc/xdg/autostart/com.kova.desktop.desktop\n");
});

test("the package holds the executable, the entries, the metainfo and every icon", () => {
  const files = dpkgDeb("--contents")
    .split("\n")
    .filter((line) => line.startsWith("-"))
    .map((line) => line.split(/\s+/).at(-1).replace(/^\./, ""));
  assert.deepEqual(files.sort(), [
    "/etc/xdg/autostart/com.kova.desktop.desktop",
    "/usr/bin/kova",
    "/usr/share/applications/com.kova.desktop.desktop",
    "/usr/share/icons/hicolor/128x128/apps/com.kova.desktop.png",
    "/usr/share/icons/hicolor/256x256/apps/com.kova.desktop.png",
    "/usr/share/icons/hicolor/32x32/apps/com.kova.desktop.png",
    "/usr/share/icons/hicolor/48x48/apps/com.kova.desktop.png",
    "/usr/share/icons/hicolor/scalable/apps/com.kova.desktop.svg",
    "/usr/share/metainfo/com.kova.desktop.metainfo.xml",
  ]);
  assert.match(member("--fsys-tarfile", "./etc/xdg/autostart/com.kova.desktop.desktop"), /^Exec=\/usr\/bin\/kova --background$/m);
});
