#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace kova::shell::gtk {

struct FixedPosition {
  double latitude = 0;
  double longitude = 0;
  double accuracy = 0;
};

// Reads "LAT,LON[,ACCURACY]", the test-only KOVA_TEST_POSITION setting; nothing for an unset or
// unreadable text, or coordinates off the globe.
std::optional<FixedPosition> parse_fixed_position(const char* text);

// Answers the pages' position requests through WebKit's geolocation manager: from the system's
// location service (GeoClue) under `desktop_id`, or from `fixed` when given. Without a location
// service every request fails at once with a clear message instead of waiting for its time-out.
void serve_positions(WebKitWebContext* web_context, std::string desktop_id,
                     std::optional<FixedPosition> fixed);

// Grants position requests to pages on the app's own origin and refuses them to any other page.
void allow_app_positions(WebKitWebView* web_view);

}  // namespace kova::shell::gtk
