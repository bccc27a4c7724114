// Whatever the Screen Time script prints, read and written back as the page receives it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/screen_time.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kova::host::ProcessOutcome ended;
  ended.exited = true;
  // The first byte picks a success or a failure with that text as the error output.
  ended.exit_code = size > 0 && data[0] == '!' ? 1 : 0;
  const std::string printed{reinterpret_cast<const char*>(data), size};
  (ended.exit_code == 0 ? ended.standard_output : ended.error_output) = printed;
  kova::host::Result<nlohmann::ordered_json> answer = kova::host::read_screen_time_outcome(ended);
  if (answer.ok()) {
    (void)answer.value().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  return 0;
}
