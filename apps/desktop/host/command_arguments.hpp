#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/result.hpp"
#include "host/screen_time.hpp"

namespace kova::host {

// Strict decoding of invoke arguments. A failure is the invalid-argument text the page receives;
// the command's body does not run.
Result<ScreenTimeRequest> decode_screen_time_request(std::string_view command,
                                                     const nlohmann::json& arguments);

// A required string member, such as the session token or an address to open.
Result<std::string> decode_string_argument(std::string_view command,
                                           const nlohmann::json& arguments, const char* name);

}  // namespace kova::host
