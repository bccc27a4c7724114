import { classNames } from "./classNames";
import "./kit.css";

export function Spinner({ size = "md", className }: { size?: "sm" | "md"; className?: string }) {
  return (
    <span role="status" aria-label="Loading" className={classNames("spinner", `spinner-${size}`, className)}>
      <span className="spinner-ring" />
    </span>
  );
}
