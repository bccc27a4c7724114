#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/result.hpp"

namespace kova::host {

// A whole call as the page's relay sends it; larger calls are refused unread, so a page cannot
// stall the event loop with a huge message.
inline constexpr std::size_t kMostInvokeCallBytes = 1024 * 1024;

// One call from a page, read from the relay's JSON text.
struct InvokeCall {
  std::string origin;
  std::string command;
  nlohmann::json arguments;
};

// `{ "origin": string, "command": string, "args": any }`; absent or null args read as `{}`.
Result<InvokeCall> read_invoke_call(std::string_view text);

}  // namespace kova::host
