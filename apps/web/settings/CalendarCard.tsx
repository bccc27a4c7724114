import { openExternal } from "../desktop/bridge";
import { calendarConnectAddress } from "../service/connectors";
import { BrandTile } from "./BrandTile";
import { ConnectorAction, ConnectorCard } from "./ConnectorCard";

// The connection runs in the browser the opener picks; the card never reads the calendar's state.
export function CalendarCard() {
  function connect() {
    openExternal(calendarConnectAddress(), "Kova-calendar-connect").catch((failure: unknown) => {
      console.warn("Failed to open the calendar connection", failure);
    });
  }
  return (
    <ConnectorCard
      title="Google Calendar"
      line="Tomorrow's pressure, meetings, and open windows."
      tile={<BrandTile name="Google Calendar" mark="31" label="Calendar" />}
      action={<ConnectorAction onClick={connect}>Connect</ConnectorAction>}
    />
  );
}
