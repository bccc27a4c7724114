/*
 * Tests the command dispatcher through DesktopTestApp: each call goes through the fake app's
 * invoke, and the reply records what was resolved or rejected. It covers strict argument decoding
 * for the Screen Time command, the fixed capabilities record, refusal of unknown commands and
 * foreign origins, the session token kept in the credential store, opening external addresses, and
 * window.close. Several tests also check the shell log to show nothing else was done.
 */
#include "host/command_dispatcher.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/session_token.hpp"
#include "tests/desktop_test_app.hpp"

namespace kova::host {
namespace {

using testing::DesktopTestApp;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kInvalidDays =
    "invalid argument `days` for command `get_local_screentime_summary`: expected a whole number "
    "from 0 to 255";
constexpr const char* kInvalidDate =
    "invalid argument `date` for command `get_local_screentime_summary`: expected a string";
// The test script directory does not exist, so a call whose arguments pass reaches the runner.
constexpr const char* kReachedTheScript = "failed to run Screen Time bridge: ";

// date must be a string, and an empty string passes, while the arguments must form an object. days
// must be a whole number from 0 to 255 or null. Calls that pass fail only inside the runner,
// because the script folder does not exist, and kReachedTheScript tells the two kinds of failure
// apart.
TEST(CommandDispatcher, DecodesScreenTimeArgumentsStrictly) {
  struct Case {
    const char* arguments;
    const char* expected;
  };
  for (const Case& c : {
           Case{R"({"days": 7})", kInvalidDate},
           Case{R"({"date": 20240501})", kInvalidDate},
           Case{R"({"date": null})", kInvalidDate},
           Case{R"(["2024-05-01"])",
                "invalid argument `date` for command `get_local_screentime_summary`: expected an "
                "object of named arguments"},
           Case{R"({"date": "2024-05-01", "days": -1})", kInvalidDays},
           Case{R"({"date": "2024-05-01", "days": 256})", kInvalidDays},
           Case{R"({"date": "2024-05-01", "days": 2.5})", kInvalidDays},
           Case{R"({"date": "2024-05-01", "days": "7"})", kInvalidDays},
           Case{R"({"date": "2024-05-01", "days": 0})", kReachedTheScript},
           Case{R"({"date": "2024-05-01", "days": 7})", kReachedTheScript},
           Case{R"({"date": "2024-05-01", "days": 45})", kReachedTheScript},
           Case{R"({"date": "2024-05-01", "days": 255})", kReachedTheScript},
           Case{R"({"date": "2024-05-01", "days": null})", kReachedTheScript},
           Case{R"({"date": ""})", kReachedTheScript},
       }) {
    // A fresh host for each case, so no state carries from one case to the next.
    DesktopTestApp host;
    auto reply = host.invoke("get_local_screentime_summary", nlohmann::json::parse(c.arguments));
    ASSERT_TRUE(reply->rejected.has_value()) << c.arguments;
    EXPECT_THAT(*reply->rejected, StartsWith(c.expected)) << c.arguments;
  }
}

// The records are compared by their ordered_json dump, so member order counts. The second call
// shows the answer does not change, and the empty log shows no shell request was made.
TEST(CommandDispatcher, AnswersTheSameCapabilitiesEveryTime) {
  DesktopTestApp host;
  // Member order is part of the record.
  auto expected = nlohmann::ordered_json::parse(R"({"platform": "linux", "family": "unix",
      "canReadScreenTime": true, "canShowLocalNotifications": true,
      "canRunBackgroundTray": true, "canShowFocusWindows": true})");
  for (int call = 0; call < 2; ++call) {
    auto reply = host.invoke("get_device_capabilities");
    ASSERT_TRUE(reply->resolved.has_value());
    EXPECT_EQ(reply->resolved->dump(), expected.dump());
  }
  EXPECT_TRUE(host.shell.log.calls.empty());
}

// Command names match case-sensitively. A foreign origin, even the string "null", is refused
// before the command acts, which the empty log confirms.
TEST(CommandDispatcher, RefusesUnknownCommandsAndOtherOriginsWithoutActing) {
  DesktopTestApp host;
  EXPECT_EQ(host.invoke("Show_Lock_Overlay")->rejected, "command Show_Lock_Overlay not found");
  EXPECT_EQ(host.invoke("show_lock_overlay", {}, "main", "https://example.com")->rejected,
            "calls from https://example.com are not accepted");
  EXPECT_EQ(host.invoke("get_device_capabilities", {}, "main", "null")->rejected,
            "calls from null are not accepted");
  EXPECT_TRUE(host.shell.log.calls.empty());
}

// Reading with no entry resolves null. A write stores the token under kSessionTokenEntry, a delete
// empties the store, and a non-string token is rejected.
TEST(CommandDispatcher, KeepsTheSessionTokenInTheCredentialStore) {
  DesktopTestApp host;
  auto& store = dynamic_cast<testing::FakeCredentialStore&>(host.app->credential_store());
  EXPECT_EQ(host.invoke("read_session_token")->resolved, nullptr);
  EXPECT_EQ(host.invoke("write_session_token", {{"token", "tok-1"}})->resolved, nullptr);
  EXPECT_EQ(store.entries.at(std::string{kSessionTokenEntry}), "tok-1");
  EXPECT_EQ(host.invoke("read_session_token")->resolved, "tok-1");
  EXPECT_EQ(host.invoke("delete_session_token")->resolved, nullptr);
  EXPECT_TRUE(store.entries.empty());
  EXPECT_EQ(host.invoke("write_session_token", {{"token", 12}})->rejected,
            "invalid argument `token` for command `write_session_token`: expected a string");
}

// With the store failing, read, write and delete all resolve null instead of rejecting, and the
// stored token stays "tok-1".
TEST(CommandDispatcher, ReadsAFailingStoreAsNoTokenAndDropsFailedWrites) {
  DesktopTestApp host;
  auto& store = dynamic_cast<testing::FakeCredentialStore&>(host.app->credential_store());
  store.entries[std::string{kSessionTokenEntry}] = "tok-1";
  store.failing = true;
  EXPECT_EQ(host.invoke("read_session_token")->resolved, nullptr);
  EXPECT_EQ(host.invoke("write_session_token", {{"token", "tok-2"}})->resolved, nullptr);
  EXPECT_EQ(host.invoke("delete_session_token")->resolved, nullptr);
  EXPECT_EQ(store.entries.at(std::string{kSessionTokenEntry}), "tok-1");
}

// http and mailto addresses open from main and from focus-overlay. The file: address is refused
// before reaching the shell, so the log holds only the two opens.
TEST(CommandDispatcher, OpensPermittedAddressesWithTheSystemHandler) {
  DesktopTestApp host;
  EXPECT_EQ(host.invoke("opener.open_url", {{"url", "https://example.com/a"}})->resolved, nullptr);
  EXPECT_EQ(host.invoke("opener.open_url", {{"url", "mailto:coach@example.com"}}, "focus-overlay")
                ->resolved,
            nullptr);
  auto refused = host.invoke("opener.open_url", {{"url", "file:///etc/passwd"}});
  ASSERT_TRUE(refused->rejected.has_value());
  EXPECT_THAT(*refused->rejected, HasSubstr("only http, https, mailto and tel"));
  EXPECT_THAT(host.shell.log.calls, ElementsAre("app: open_external https://example.com/a",
                                                "app: open_external mailto:coach@example.com"));
}

// window.close from main hides the window rather than closing it, as the single "main: hide" entry
// shows, while window.hide is not permitted in main.
TEST(CommandDispatcher, APageClosingItsOwnWindowHidesIt) {
  DesktopTestApp host;
  EXPECT_EQ(host.invoke("window.close")->resolved, nullptr);
  EXPECT_FALSE(host.app->window("main")->visible());
  EXPECT_EQ(host.invoke("window.hide")->rejected, "window.hide is not allowed in window main");
  EXPECT_THAT(host.shell.log.calls, ElementsAre("main: hide"));
}

}  // namespace
}  // namespace kova::host
