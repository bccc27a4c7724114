#include <gtest/gtest.h>

#include "options.h"
#include "test_server.h"

namespace kova::testing {
namespace {

// A user with an active sleep goal whose bedtime window is 23:30-01:30 in Madrid.
struct Sleeper {
  std::string token;
  std::string goalId;
};

// Each step expects a 200 but carries on if one fails. The goal it activates is whichever one the
// list returns first.
Sleeper sleeperWithActiveGoal(RunningStandin& standin, const std::string& email) {
  const auto token = standin.signUp(email);
  const json answers = {{"week",
                         {{"timezone", "Europe/Madrid"},
                          {"sleepWindow", {{"startLocalTime", "23:30"}, {"endLocalTime", "07:00"}}},
                          {"heavyWorkdays", json::array()},
                          {"trainingDays", json::array()}}},
                        {"proactivity", "coach"}};
  EXPECT_EQ(standin.call("PATCH", "/api/onboarding/calibration", answers, token).status, 200);
  EXPECT_EQ(
      standin.call("POST", "/api/onboarding/calibration/activate", std::nullopt, token).status,
      200);
  EXPECT_EQ(standin.call("POST", "/api/onboarding/complete", std::nullopt, token).status, 200);
  const std::string goalId =
      standin.call("GET", "/api/goals", std::nullopt, token).body["goals"][0]["id"];
  EXPECT_EQ(standin.call("POST", "/api/goals/" + goalId + "/activate", std::nullopt, token).status,
            200);
  return {token, goalId};
}

// Returns only the attempt object from the reply body and drops the status.
json protectTonight(RunningStandin& standin, const Sleeper& sleeper) {
  return standin.call("POST", "/api/sleep-protection/tonight", std::nullopt, sleeper.token)
      .body["attempt"];
}

// Dereferences without a check, so every string passed here must be one parseUtc accepts.
TimePoint at(const std::string& utc) { return *parseUtc(utc); }

TEST(NightProtection, AWindowThatCrossesMidnightIsStillTonightsAfterMidnight) {
  RunningStandin standin;
  const auto sleeper = sleeperWithActiveGoal(standin, "midnight@example.com");
  struct Case {
    std::string now;
    std::string localDate;
    std::string start;
    std::string status;
  };
  // Madrid is UTC+1 in January: 23:30 local is 22:30 UTC, and the window lasts 120 minutes.
  const std::vector<Case> cases = {
      {"2026-01-14T12:00:00.000Z", "2026-01-14", "2026-01-14T22:30:00.000Z", "scheduled"},
      {"2026-01-14T23:00:00.000Z", "2026-01-14", "2026-01-14T22:30:00.000Z", "running"},
      {"2026-01-15T00:15:00.000Z", "2026-01-14", "2026-01-14T22:30:00.000Z", "running"},
      {"2026-01-15T00:45:00.000Z", "2026-01-15", "2026-01-15T22:30:00.000Z", "scheduled"},
  };
  // At 00:15 UTC the window opened at 22:30 and ends 120 minutes later at 00:30, so the attempt is
  // still the 14th's and running. At 00:45 that window has ended, so the attempt belongs to the
  // 15th and starts at 22:30 that evening.
  for (const auto& c : cases) {
    standin.clock.set(at(c.now));
    const auto attempt = protectTonight(standin, sleeper);
    EXPECT_EQ(attempt["localDate"], c.localDate) << c.now;
    EXPECT_EQ(attempt["scheduledStartAt"], c.start) << c.now;
    EXPECT_EQ(attempt["status"], c.status) << c.now;
  }
}

TEST(NightProtection, StartsTheGivenSecondsAfterTheRequestAndRunsWhenTheyHavePassed) {
  auto settings = RunningStandin::quickSettings();
  // With a 20 s delay the attempt starts 20 s after the request, not at bedtime, and still lasts
  // two hours: 09:00:00 gives 09:00:20 to 11:00:20.
  settings.protectionStartsIn = std::chrono::seconds(20);
  RunningStandin standin(settings);
  const auto sleeper = sleeperWithActiveGoal(standin, "soon@example.com");
  standin.clock.set(at("2026-01-14T09:00:00.000Z"));

  const auto attempt = protectTonight(standin, sleeper);
  EXPECT_EQ(attempt["status"], "scheduled");
  EXPECT_EQ(attempt["scheduledStartAt"], "2026-01-14T09:00:20.000Z");
  EXPECT_EQ(attempt["scheduledEndAt"], "2026-01-14T11:00:20.000Z");
  EXPECT_EQ(attempt["actionLevel"], "block");

  const auto listed = [&] {
    return standin
        .call("GET", "/api/goals/" + sleeper.goalId + "/attempts", std::nullopt, sleeper.token)
        .body["attempts"][0]["status"];
  };
  // After 19 s the start is one second away. The 20th second lands exactly on it, and that already
  // counts as running.
  standin.clock.advance(std::chrono::seconds(19));
  EXPECT_EQ(listed(), "scheduled");
  standin.clock.advance(std::chrono::seconds(1));
  EXPECT_EQ(listed(), "running");

  // Re-arming after a skip starts a new countdown on the same attempt.
  const std::string id = attempt["id"];
  standin.call("PATCH", "/api/intervention-attempts/" + id, json{{"status", "skipped"}},
               sleeper.token);
  // The clock now reads 09:00:20, so the new countdown ends at 09:00:40 and the id stays the same.
  const auto again = protectTonight(standin, sleeper);
  EXPECT_EQ(again["id"], id);
  EXPECT_EQ(again["status"], "scheduled");
  EXPECT_EQ(again["scheduledStartAt"], "2026-01-14T09:00:40.000Z");
}

TEST(NightProtection, TheStartDelayIsReadFromTheCommandLine) {
  EXPECT_EQ(parseOptions({"--protection-starts-in", "20"}).settings.protectionStartsIn,
            std::chrono::seconds(20));
  // Without the flag the delay stays unset. A non-numeric value or a flag with no value throws
  // invalid_argument.
  EXPECT_FALSE(parseOptions({}).settings.protectionStartsIn.has_value());
  EXPECT_THROW(parseOptions({"--protection-starts-in", "soon"}), std::invalid_argument);
  EXPECT_THROW(parseOptions({"--protection-starts-in"}), std::invalid_argument);
}

}  // namespace
}  // namespace kova::testing
