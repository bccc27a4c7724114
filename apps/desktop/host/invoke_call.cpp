/*
 * Parses one relay message into an InvokeCall. Oversized text is refused before parsing, and
 * anything but an object with string origin and command is refused after.
 */
#include "host/invoke_call.hpp"

namespace kova::host {

Result<InvokeCall> read_invoke_call(std::string_view text) {
  if (text.size() > kMostInvokeCallBytes) {
    return Result<InvokeCall>::failure("the call is larger than " +
                                       std::to_string(kMostInvokeCallBytes) + " bytes");
  }
  // With exceptions off, malformed text yields a discarded value, which is not an object and so
  // fails the check below.
  nlohmann::json call = nlohmann::json::parse(text, nullptr, false);
  if (!call.is_object() || !call.value("origin", nlohmann::json{}).is_string() ||
      !call.value("command", nlohmann::json{}).is_string()) {
    return Result<InvokeCall>::failure("the call is not a host command");
  }
  // An explicit null args becomes {}. Any other args, even an array or a number, is kept as sent,
  // and the argument decoders refuse it later.
  nlohmann::json arguments = call.value("args", nlohmann::json::object());
  return InvokeCall{.origin = call["origin"].get<std::string>(),
                    .command = call["command"].get<std::string>(),
                    .arguments = arguments.is_null() ? nlohmann::json::object() : arguments};
}

}  // namespace kova::host
