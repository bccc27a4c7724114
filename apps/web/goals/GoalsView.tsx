import { PlaceholderView } from "../shell/placeholders";

export default function GoalsView() {
  return <PlaceholderView eyebrow="Goals" title="Goals" />;
}
