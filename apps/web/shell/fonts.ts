// The faces ship inside the bundle (Latin subsets), so no request leaves for a font service; General Sans has no
// packaged copy, so its stack falls back to the system face.
import "@fontsource/inter-tight/latin-300.css";
import "@fontsource/inter-tight/latin-ext-300.css";
import "@fontsource/inter-tight/latin-400.css";
import "@fontsource/inter-tight/latin-ext-400.css";
import "@fontsource/inter-tight/latin-500.css";
import "@fontsource/inter-tight/latin-ext-500.css";
import "@fontsource/inter-tight/latin-600.css";
import "@fontsource/inter-tight/latin-ext-600.css";
import "@fontsource/inter-tight/latin-700.css";
import "@fontsource/inter-tight/latin-ext-700.css";
import "@fontsource/jetbrains-mono/latin-400.css";
import "@fontsource/jetbrains-mono/latin-ext-400.css";
import "@fontsource/jetbrains-mono/latin-500.css";
import "@fontsource/jetbrains-mono/latin-ext-500.css";
// The page's one stylesheet of tokens and type comes in with the faces, before any view draws.
import "./theme.css";
