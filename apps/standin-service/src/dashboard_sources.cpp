/*
 * Parses a comma-separated list of source names into MissingSources flags. The single word none
 * gives all flags clear. An empty list, an unknown name, an empty item or a trailing comma gives
 * nullopt. Repeated names are accepted.
 */
#include "dashboard_sources.h"

#include <string>

namespace kova {

std::optional<MissingSources> parseMissingSources(std::string_view list) {
  MissingSources missing;
  if (list.empty()) return std::nullopt;
  if (list == "none") return missing;
  while (!list.empty()) {
    const auto comma = list.find(',');
    const auto name = list.substr(0, comma);
    if (name == "garmin") {
      missing.garmin = true;
    } else if (name == "watch") {
      missing.watch = true;
    } else if (name == "screentime") {
      missing.screentime = true;
    } else if (name == "calendar") {
      missing.calendar = true;
    } else if (name == "strava") {
      missing.strava = true;
    } else {
      return std::nullopt;
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
    // A trailing comma, as in "garmin,", leaves nothing to read and is refused.
    if (list.empty()) return std::nullopt;
  }
  return missing;
}

}  // namespace kova
