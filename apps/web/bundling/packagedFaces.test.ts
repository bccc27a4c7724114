import { describe, expect, it } from "vitest";
import { latinWoff2Faces, preloadLinks } from "./packagedFaces";

const face = (subset: string, range: string) => `/* inter-tight-${subset}-400-normal */
@font-face {
  font-family: 'Inter Tight';
  font-weight: 400;
  src: url(./files/inter-tight-${subset}-400-normal.woff2) format('woff2'), url(./files/inter-tight-${subset}-400-normal.woff) format('woff');
  unicode-range: ${range};
}`;

describe("latinWoff2Faces", () => {
  const packaged = [
    face("cyrillic", "U+0301,U+0400-045F"),
    face("latin-ext", "U+0100-02BA"),
    face("vietnamese", "U+0102-0103"),
    face("latin", "U+0000-00FF"),
  ].join("\n\n");

  it("keeps the Latin subsets with their ranges, in order, and only their WOFF2 files", () => {
    const trimmed = latinWoff2Faces(packaged);
    expect(trimmed.match(/\/\* [\w-]+ \*\//g)).toEqual([
      "/* inter-tight-latin-ext-400-normal */",
      "/* inter-tight-latin-400-normal */",
    ]);
    expect(trimmed).toContain("unicode-range: U+0100-02BA;");
    expect(trimmed).toContain("unicode-range: U+0000-00FF;");
    expect(trimmed).toContain("src: url(./files/inter-tight-latin-400-normal.woff2) format('woff2');");
    expect(trimmed).not.toMatch(/\.woff\)|cyrillic|vietnamese/);
  });

  it("leaves a stylesheet without WOFF fallbacks as it is", () => {
    const once = latinWoff2Faces(packaged);
    expect(latinWoff2Faces(once)).toBe(once);
  });
});

describe("preloadLinks", () => {
  const assets = [
    "assets/index-Ab12.js",
    "assets/inter-tight-latin-ext-400-normal-Zz9.woff2",
    "assets/inter-tight-latin-400-normal-iW8q_mu-J.woff2",
    "assets/inter-tight-latin-400-normal-Qq1.woff",
  ];

  it("links each face to its hashed WOFF2 file, not to the latin-ext subset or a WOFF copy", () => {
    expect(preloadLinks(assets, ["inter-tight-latin-400-normal"])).toEqual([
      { href: "/assets/inter-tight-latin-400-normal-iW8q_mu-J.woff2" },
    ]);
  });

  it("fails the build when a first-page face is missing from the bundle", () => {
    expect(() => preloadLinks(assets, ["jetbrains-mono-latin-400-normal"])).toThrow(
      "the first page's face jetbrains-mono-latin-400-normal is not in the bundle",
    );
  });
});
