// A page's call as the relay hands it over, then its arguments as the commands decode them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/command_arguments.hpp"
#include "host/invoke_call.hpp"
#include "host/page_permissions.hpp"

// Feeds the raw bytes to read_invoke_call and, only when they parse, decodes the arguments as
// three commands would. A decoded url also goes through permit_page_operation for the window
// labelled "main". Every result is discarded; each input is only run through these steps, and the
// function always returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text{reinterpret_cast<const char*>(data), size};
  kova::host::Result<kova::host::InvokeCall> call = kova::host::read_invoke_call(text);
  if (!call.ok()) {
    return 0;
  }
  const auto& arguments = call.value().arguments;
  (void)kova::host::decode_screen_time_request("get_local_screentime_summary", arguments);
  kova::host::Result<std::string> token =
      kova::host::decode_string_argument("write_session_token", arguments, "token");
  kova::host::Result<std::string> url =
      kova::host::decode_string_argument("opener.open_url", arguments, "url");
  if (url.ok()) {
    (void)kova::host::permit_page_operation("opener.open_url", "main", url.value());
  }
  (void)token;
  return 0;
}
