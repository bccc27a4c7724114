import { PlaceholderView } from "../shell/placeholders";

export default function TodayView() {
  return <PlaceholderView eyebrow="Today" title="Today" />;
}
