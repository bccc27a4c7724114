import { PlaceholderView } from "../shell/placeholders";

export default function ProfileView() {
  return <PlaceholderView eyebrow="Settings" title="Profile" />;
}
