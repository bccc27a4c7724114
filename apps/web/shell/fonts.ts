// The faces ship inside the bundle, so no request leaves for a font service; General Sans has no packaged copy, so
// its stack falls back to the system face. Each weight's stylesheet is cut to its Latin subsets in WOFF2 when the
// bundle is built (bundling/packagedFaces.ts).
import "@fontsource/inter-tight/300.css";
import "@fontsource/inter-tight/400.css";
import "@fontsource/inter-tight/500.css";
import "@fontsource/inter-tight/600.css";
import "@fontsource/inter-tight/700.css";
import "@fontsource/jetbrains-mono/400.css";
import "@fontsource/jetbrains-mono/500.css";
// The page's one stylesheet of tokens and type comes in with the faces, before any view draws.
import "./theme.css";
