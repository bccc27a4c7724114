import type { ReactNode } from "react";
import { Chip } from "../shell/kit";

type ConnectorCardProps = {
  title: string;
  line: string;
  tile: ReactNode;
  chip?: string | null;
  action?: ReactNode;
  expanded?: ReactNode;
  footer?: ReactNode;
};

// The frame every data-source card shares: tile, title and line on the left, chip and action on the right.
export function ConnectorCard({ title, line, tile, chip, action, expanded, footer }: ConnectorCardProps) {
  return (
    <section className="connector-card" aria-label={title}>
      <div className="connector-head">
        <div className="connector-identity">
          {tile}
          <div className="connector-text">
            <h2 className="connector-title">{title}</h2>
            <p className="connector-line">{line}</p>
          </div>
        </div>
        {chip || action ? (
          <div className="connector-controls">
            {chip ? <Chip>{chip}</Chip> : null}
            {action}
          </div>
        ) : null}
      </div>
      {expanded ? <div className="connector-expanded">{expanded}</div> : null}
      {footer ? <p className="connector-footer">{footer}</p> : null}
    </section>
  );
}

export function ConnectorAction({
  onClick,
  disabled,
  busy,
  className,
  children,
}: {
  onClick: () => void;
  disabled?: boolean;
  busy?: boolean;
  className?: string;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      className={className ? `connector-action ${className}` : "connector-action"}
      disabled={disabled}
      aria-busy={busy || undefined}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

/** What went wrong with the card's source, read out as it appears. */
export function ConnectorError({ children }: { children: ReactNode }) {
  return (
    <p className="connector-error" role="alert">
      {children}
    </p>
  );
}

/** A connected source's own buttons: refresh what it shows, or disconnect it. */
export function ConnectedActions({
  refreshLabel,
  onRefresh,
  onDisconnect,
  disabled,
}: {
  refreshLabel: string;
  onRefresh: () => void;
  onDisconnect: () => void;
  disabled?: boolean;
}) {
  return (
    <div className="connector-buttons">
      <ConnectorAction onClick={onRefresh} disabled={disabled}>
        {refreshLabel}
      </ConnectorAction>
      <ConnectorAction onClick={onDisconnect} disabled={disabled} className="connector-action-danger">
        Disconnect
      </ConnectorAction>
    </div>
  );
}
