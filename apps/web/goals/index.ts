// What the rest of the app may use from the Goals folder.
export { NightLoopPanel } from "./NightLoopPanel";
