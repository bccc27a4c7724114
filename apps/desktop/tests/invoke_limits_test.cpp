/*
 * Checks two limits on calls from the page. read_invoke_call accepts only a JSON object whose
 * origin and command are strings, and refuses anything else or anything too large. String
 * arguments longer than kMostStringArgumentBytes are refused on the invoke path before the named
 * command acts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/command_arguments.hpp"
#include "host/invoke_call.hpp"
#include "tests/desktop_test_app.hpp"

namespace kova::host {
namespace {

using testing::DesktopTestApp;
using ::testing::HasSubstr;

TEST(InvokeCall, ReadsTheRelaysCallAndRefusesAnythingElse) {
  struct Case {
    std::string text;
    const char* refusal;  // nullptr: read
  };
  // The token alone is kMostInvokeCallBytes long, so the surrounding JSON pushes the whole text
  // past the limit. The expected refusal names 1048576 bytes.
  const std::string huge_args = R"({"origin":"kova://localhost","command":"x","args":{"token":")" +
                                std::string(kMostInvokeCallBytes, 'a') + R"("}})";
  // Seventy opening brackets with no close are refused as not a host command, the same as empty
  // text or an array.
  for (const Case& c : {
           Case{R"({"origin":"kova://localhost","command":"get_device_capabilities"})", nullptr},
           Case{R"({"origin":"kova://localhost","command":"x","args":null})", nullptr},
           Case{R"({"origin":"kova://localhost","command":"x","args":[1]})", nullptr},
           Case{R"({"origin":1,"command":"x"})", "the call is not a host command"},
           Case{R"({"origin":"o"})", "the call is not a host command"},
           Case{R"(["origin","command"])", "the call is not a host command"},
           Case{"", "the call is not a host command"},
           Case{std::string(70, '['), "the call is not a host command"},
           Case{huge_args, "the call is larger than 1048576 bytes"},
       }) {
    Result<InvokeCall> call = read_invoke_call(c.text);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(call.ok()) << c.text;
    } else {
      // substr keeps the failure message short when the failing case is the huge text.
      ASSERT_FALSE(call.ok()) << c.text.substr(0, 80);
      EXPECT_EQ(call.error(), c.refusal);
    }
  }
  Result<InvokeCall> empty_args =
      read_invoke_call(R"({"origin":"kova://localhost","command":"x","args":null})");
  // A null args is read as an empty object, so the command receives an object rather than null.
  EXPECT_EQ(empty_args.value().arguments, nlohmann::json::object());
}

TEST(InvokeCall, StringArgumentsAreBoundedBeforeAnyCommandRuns) {
  const std::string largest(kMostStringArgumentBytes, 't');
  const std::string too_large(kMostStringArgumentBytes + 1, 't');
  DesktopTestApp host;
  // A string of exactly the limit is accepted, so the bound is inclusive.
  EXPECT_EQ(host.invoke("write_session_token", {{"token", largest}})->resolved, nullptr);

  for (const auto& [command, name] :
       {std::pair{"write_session_token", "token"}, std::pair{"opener.open_url", "url"},
        std::pair{"get_local_screentime_summary", "date"}}) {
    // The url gets an https prefix so that its length, not its form as an address, is what gets it
    // refused.
    const std::string value =
        std::string{name} == "url" ? "https://example.com/" + too_large : too_large;
    auto reply = host.invoke(command, {{name, value}});
    ASSERT_TRUE(reply->rejected.has_value()) << command;
    EXPECT_EQ(*reply->rejected, std::string{"invalid argument `"} + name + "` for command `" +
                                    command + "`: expected a string of at most 16384 bytes");
  }
  // No open_external request reached the shell, so the overlong url was stopped before the opener
  // ran.
  EXPECT_THAT(host.shell.log.calls,
              ::testing::Not(::testing::Contains(HasSubstr("open_external"))));
}

}  // namespace
}  // namespace kova::host
