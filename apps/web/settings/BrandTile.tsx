// The cards' icon tiles, drawn here in greyscale: a letter mark and the source's name, never a maker's logo.

export function BrandTile({ name, mark, label }: { name: string; mark: string; label: string }) {
  return (
    <span className="brand-tile" role="img" aria-label={name} title={name}>
      <span className="brand-tile-mark" aria-hidden="true">
        {mark}
      </span>
      <span className="brand-tile-label" aria-hidden="true">
        {label}
      </span>
    </span>
  );
}

export function WeatherTile() {
  return (
    <span className="brand-tile weather-tile" role="img" aria-label="Weather and daylight" title="Weather and daylight">
      <span className="weather-tile-sun" aria-hidden="true" />
      <span className="weather-tile-bar weather-tile-bar-long" aria-hidden="true" />
      <span className="weather-tile-bar weather-tile-bar-short" aria-hidden="true" />
    </span>
  );
}
