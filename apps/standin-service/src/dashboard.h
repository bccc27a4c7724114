#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "dashboard_sources.h"

namespace kova {

// A plausible DashboardSnapshot for one user and day, the same on every call. Some days lack
// a source (no Screen Time, calendar or Strava, or an empty Garmin record) so every empty
// state can be seen; `fixed` names exactly what given dates lack.
nlohmann::json dashboardSnapshot(const std::string& userId, std::chrono::sys_days day,
                                 const FixedSources& fixed = {});

// Whether the watch was worn on a day: left to the seeded numbers, or known to be.
enum class Wear { byChance, worn };

// The Garmin day record of one user and date; also read by the coach's tools.
nlohmann::json garminDay(const std::string& userId, std::chrono::sys_days day,
                         Wear wear = Wear::byChance);

}  // namespace kova
