import { PlaceholderView } from "../shell/placeholders";

export default function ConnectorsView() {
  return <PlaceholderView eyebrow="Settings" title="Connectors" />;
}
