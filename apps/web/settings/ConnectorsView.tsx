import { CalendarCard } from "./CalendarCard";
import { GarminCard } from "./GarminCard";
import { ScreenTimeCard } from "./ScreenTimeCard";
import { SettingsPage } from "./SettingsPage";
import { StravaCard } from "./StravaCard";
import { WeatherCard } from "./WeatherCard";

// Each card loads and acts on its own, so one failing source never holds up the others.
export default function ConnectorsView() {
  return (
    <SettingsPage eyebrow="Connectors" title="Connect the" accent="sources that fit.">
      <div className="connector-list">
        <GarminCard />
        <CalendarCard />
        <WeatherCard />
        <ScreenTimeCard />
        <StravaCard />
      </div>
    </SettingsPage>
  );
}
