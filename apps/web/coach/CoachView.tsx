import { PlaceholderView } from "../shell/placeholders";

export default function CoachView() {
  return <PlaceholderView eyebrow="Coach" title="Coach" />;
}
