/*
 * Returns fixed capabilities of a Linux build as an ordered JSON object, keeping the keys in the
 * listed order.
 */
#include "host/device_capabilities.hpp"

namespace kova::host {

nlohmann::ordered_json device_capabilities() {
  return {
      {"platform", "linux"},          {"family", "unix"},
      {"canReadScreenTime", true},    {"canShowLocalNotifications", true},
      {"canRunBackgroundTray", true}, {"canShowFocusWindows", true},
  };
}

}  // namespace kova::host
