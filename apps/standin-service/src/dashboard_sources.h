#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string_view>

namespace kova {

// The sources a dashboard day lacks. The stand-in draws them per user and day; tests can fix them
// for a date with --missing-sources so that each empty state is reached without scanning dates.
struct MissingSources {
  bool garmin = false;      // the whole Garmin block is empty
  bool watch = false;       // the day's own Garmin record holds only its date
  bool screentime = false;  // no Screen Time
  bool calendar = false;    // no calendar
  bool strava = false;      // no Strava
};

using FixedSources = std::map<std::chrono::sys_days, MissingSources>;

// "garmin,strava" (any of garmin, watch, screentime, calendar, strava) or "none"; nullopt on
// anything else.
std::optional<MissingSources> parseMissingSources(std::string_view list);

}  // namespace kova
