#pragma once

#include <nlohmann/json.hpp>

namespace kova::host {

// What this build of the host can do, in the order the page reads it; constants of the build.
nlohmann::ordered_json device_capabilities();

}  // namespace kova::host
