// Placeholder until the UI root with its routes lands.
export function AppRoot() {
  return <main>Kova</main>;
}
