/*
 * Decodes the named arguments of a page's invoke into typed values. Every wrong shape becomes one
 * invalid-argument text naming the command, the argument and what was expected.
 * decode_screen_time_request uses decode_string_argument for the required date, then reads the
 * optional days itself.
 */
#include "host/command_arguments.hpp"

namespace kova::host {
namespace {

// The bound applied to what the page sends; clamp_screen_time_days later narrows days to 1..30.
constexpr int kMostDays = 255;

template <typename T>
Result<T> invalid_argument(std::string_view command, std::string_view name,
                           std::string_view expected) {
  return Result<T>::failure("invalid argument `" + std::string{name} + "` for command `" +
                            std::string{command} + "`: expected " + std::string{expected});
}

// Only JSON integers in 0..most pass; 3.0, "3" and true give false. Unsigned values are tested
// first so that one above INT64_MAX is compared as unsigned rather than read back as a negative
// int64.
bool is_whole_number_up_to(const nlohmann::json& value, int most) {
  if (value.is_number_unsigned()) {
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(most);
  }
  if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    return number >= 0 && number <= most;
  }
  return false;
}

}  // namespace

Result<std::string> decode_string_argument(std::string_view command,
                                           const nlohmann::json& arguments, const char* name) {
  if (!arguments.is_object()) {
    return invalid_argument<std::string>(command, name, "an object of named arguments");
  }
  auto found = arguments.find(name);
  if (found == arguments.end() || !found->is_string()) {
    return invalid_argument<std::string>(command, name, "a string");
  }
  // The size is checked on the stored string by reference, before any copy is made.
  if (found->get_ref<const std::string&>().size() > kMostStringArgumentBytes) {
    return invalid_argument<std::string>(
        command, name,
        "a string of at most " + std::to_string(kMostStringArgumentBytes) + " bytes");
  }
  return found->get<std::string>();
}

Result<ScreenTimeRequest> decode_screen_time_request(std::string_view command,
                                                     const nlohmann::json& arguments) {
  Result<std::string> date = decode_string_argument(command, arguments, "date");
  if (!date.ok()) {
    return Result<ScreenTimeRequest>::failure(date.error());
  }
  ScreenTimeRequest request{.date = std::move(date.value()), .days = std::nullopt};
  auto days = arguments.find("days");
  // Absent or null days leaves days empty, which clamp_screen_time_days turns into the default of
  // 7.
  if (days == arguments.end() || days->is_null()) {
    return request;
  }
  if (!is_whole_number_up_to(*days, kMostDays)) {
    return invalid_argument<ScreenTimeRequest>(command, "days", "a whole number from 0 to 255");
  }
  // After the check the value is at most 255, so get<int> loses nothing.
  request.days = days->get<int>();
  return request;
}

}  // namespace kova::host
