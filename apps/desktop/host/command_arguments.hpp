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

// No string argument needs more; a session token is a few hundred bytes.
inline constexpr std::size_t kMostStringArgumentBytes = 16 * 1024;

// A required string member of at most kMostStringArgumentBytes, such as the session token or an
// address to open.
Result<std::string> decode_string_argument(std::string_view command,
                                           const nlohmann::json& arguments, const char* name);

}  // namespace kova::host
