#include <gtest/gtest.h>

#include "test_server.h"

namespace kova::testing {
namespace {

// Fills every calibration field. proactivity is a parameter because it decides the action level of
// the loop and attempts: the default "nudge" leads to "friction", while "coach" leads to "block".
// The 23:30 sleep-window start is the value the loop test reads back, and day numbers follow the 0
// (Sunday) to 6 (Saturday) range the error messages name.
json fullAnswers(const std::string& proactivity = "nudge") {
  return {{"focus", {"sleep", "stress"}},
          {"week",
           {{"timezone", "Europe/Madrid"},
            {"sleepWindow", {{"startLocalTime", "23:30"}, {"endLocalTime", "07:00"}}},
            {"heavyWorkdays", {1, 2}},
            {"trainingDays", {3, 6}}}},
          {"dob", "1990-04-12"},
          {"biologicalSex", "female"},
          {"contexts", {"screen"}},
          {"frictionNote", "Phone in bed"},
          {"checkIn", "evening"},
          {"tone", "gentle"},
          {"proactivity", proactivity},
          {"contract",
           {{"title", "Sleep first"},
            {"protect", "Your bedtime"},
            {"around", {"Heavy Mondays"}},
            {"speak", "Gently"},
            {"generatedAt", "2026-01-05T10:00:00Z"}}}};
}

// Signs up, saves the calibration, activates it and completes onboarding.
std::string onboardedUser(RunningStandin& standin, const std::string& email,
                          const std::string& proactivity = "nudge") {
  // Each step uses EXPECT rather than ASSERT, so a failed step is reported but the caller still
  // gets the token and goes on.
  const auto token = standin.signUp(email);
  EXPECT_EQ(
      standin.call("PATCH", "/api/onboarding/calibration", fullAnswers(proactivity), token).status,
      200);
  EXPECT_EQ(
      standin.call("POST", "/api/onboarding/calibration/activate", std::nullopt, token).status,
      200);
  const auto done = standin.call("POST", "/api/onboarding/complete", std::nullopt, token);
  EXPECT_EQ(done.body["user"]["onboarded"], true);
  return token;
}

// No token is sent here, so the server treats the caller as a visitor and answers with a new,
// empty draft and a cookie.
TEST(Calibration, AVisitorDraftIsKeptByCookieAndAttachedToTheAccountOnActivation) {
  RunningStandin standin;
  const auto first = standin.call("GET", "/api/onboarding/calibration");
  EXPECT_EQ(first.status, 200);
  // The draft has no owner and no week until those are set.
  EXPECT_TRUE(first.body["calibration"]["userId"].is_null());
  EXPECT_TRUE(first.body["calibration"]["week"].is_null());
  const auto setCookie = first.headers.find("Set-Cookie")->second;
  // Only the name=value pair is kept, as a browser would send it.
  const httplib::Headers visitor{{"Cookie", setCookie.substr(0, setCookie.find(';'))}};

  const auto patched = standin.call("PATCH", "/api/onboarding/calibration",
                                    json{{"focus", {"sleep"}}}, std::nullopt, visitor);
  // The same draft id comes back, so the cookie alone is enough to find the visitor's draft.
  EXPECT_EQ(patched.body["calibration"]["id"], first.body["calibration"]["id"]);
  const auto kept = standin.call("PATCH", "/api/onboarding/calibration", json{{"tone", "direct"}},
                                 std::nullopt, visitor);
  // The second patch sent only tone, yet focus from the first patch survives, so patches merge
  // into the draft rather than replace it.
  EXPECT_EQ(kept.body["calibration"]["focus"], json({"sleep"}));
  EXPECT_EQ(kept.body["calibration"]["tone"], "direct");

  const auto token = standin.signUp("visitor@example.com");
  // With only the visitor cookie, activation is refused with 401.
  EXPECT_EQ(
      standin
          .call("POST", "/api/onboarding/calibration/activate", std::nullopt, std::nullopt, visitor)
          .status,
      401);
  // Sending the account's token and the visitor cookie together attaches the cookie's draft to the
  // account and activates it: the id is unchanged, and userId and activatedAt are now filled.
  const auto activated =
      standin.call("POST", "/api/onboarding/calibration/activate", std::nullopt, token, visitor);
  EXPECT_EQ(activated.body["calibration"]["id"], first.body["calibration"]["id"]);
  EXPECT_EQ(activated.body["calibration"]["status"], "active");
  EXPECT_FALSE(activated.body["calibration"]["userId"].is_null());
  EXPECT_TRUE(activated.body["calibration"]["activatedAt"].is_string());
  // From now on the account finds it without the cookie.
  EXPECT_EQ(standin.call("GET", "/api/onboarding/calibration", std::nullopt, token)
                .body["calibration"]["tone"],
            "direct");
}

TEST(Calibration, PatchRulesAndTheirMessages) {
  RunningStandin standin;
  const auto token = standin.signUp("rules@example.com");
  // Builds a body holding only a week, with the given sleep start and heavy workdays, a fixed end
  // of 07:00 and no training days.
  const auto week = [](const std::string& start, json heavy) {
    return json{{"week",
                 {{"timezone", "Europe/Madrid"},
                  {"sleepWindow", {{"startLocalTime", start}, {"endLocalTime", "07:00"}}},
                  {"heavyWorkdays", heavy},
                  {"trainingDays", json::array()}}}};
  };
  struct Case {
    json body;
    int status;
    std::string error;
  };
  // The cases run in order against one calibration. Only the two 200 cases change it, so the final
  // GET shows the last accepted week. Both the empty object and an object holding only an unknown
  // key get the "at least one field" error, so unknown keys are ignored. "24:00" is past the last
  // valid hour and "7:30" lacks the leading zero. The eight heavy days are refused for their count
  // even though they repeat days, and the seven focus values likewise, though one repeats.
  const std::vector<Case> cases = {
      {json::object(), 400, "At least one calibration field is required."},
      {{{"unknown", 1}}, 400, "At least one calibration field is required."},
      {{{"dob", "2000-13-01"}}, 400, "Must be a valid date of birth (age 13–120)."},
      {{{"dob", "13-01-2000"}}, 400, "Expected YYYY-MM-DD."},
      {{{"dob", "2025-01-01"}}, 400, "Must be a valid date of birth (age 13–120)."},
      {week("24:00", json::array()), 400, "Expected HH:mm local time."},
      {week("7:30", json::array()), 400, "Expected HH:mm local time."},
      {week("23:45", {1, 2, 3, 4, 5, 6, 0, 1}), 400,
       "heavyWorkdays must be a list of at most 7 weekdays."},
      {week("23:45", {7}), 400,
       "heavyWorkdays must hold weekdays from 0 (Sunday) to 6 (Saturday)."},
      {{{"week",
         {{"timezone", "Mars/Olympus"},
          {"sleepWindow", {{"startLocalTime", "23:00"}, {"endLocalTime", "07:00"}}},
          {"heavyWorkdays", json::array()},
          {"trainingDays", json::array()}}}},
       400,
       "Expected a valid IANA timezone."},
      {{{"focus", {"sleep", "energy", "nutrition", "training", "stress", "understand", "sleep"}}},
       400,
       "focus must be a list of at most 6 values."},
      {{{"frictionNote", std::string(501, 'n')}},
       400,
       "frictionNote must be a text of 0 to 500 characters."},
      {{{"tone", "loud"}}, 400, "tone must be one of: gentle, direct, analytical."},
      {week("07:30", json::array()), 200, ""},
      {{{"frictionNote", nullptr}}, 200, ""},
  };
  for (const auto& c : cases) {
    const auto reply = standin.call("PATCH", "/api/onboarding/calibration", c.body, token);
    EXPECT_EQ(reply.status, c.status) << c.body.dump();
    if (c.status != 200) {
      EXPECT_EQ(reply.body["error"], c.error) << c.body.dump();
    }
  }
  // The stored sleep window carries an anchor of "wake_day" that no request sent. The earlier null
  // friction note left the field null rather than removing it.
  const auto stored = standin.call("GET", "/api/onboarding/calibration", std::nullopt, token);
  EXPECT_EQ(stored.body["calibration"]["week"]["sleepWindow"]["anchor"], "wake_day");
  EXPECT_TRUE(stored.body["calibration"]["frictionNote"].is_null());
}

// The user's date of birth and sex are read back from /me, so they are copied from the calibration
// onto the user.
TEST(Goals, OnboardingProposesASleepGoalWhoseLoopFollowsTheSleepWindow) {
  RunningStandin standin;
  const auto token = onboardedUser(standin, "goal@example.com");
  const auto me = standin.call("GET", "/api/auth/me", std::nullopt, token);
  EXPECT_EQ(me.body["user"]["dob"], "1990-04-12");
  EXPECT_EQ(me.body["user"]["biologicalSex"], "female");

  // Completing onboarding proposes exactly one sleep goal, marked as proposed by the system.
  const auto goals = standin.call("GET", "/api/goals", std::nullopt, token).body["goals"];
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(goals[0]["status"], "proposed");
  EXPECT_EQ(goals[0]["proposedBy"], "system");
  EXPECT_EQ(goals[0]["type"], "sleep");
  const std::string goalId = goals[0]["id"];
  const auto loops =
      standin.call("GET", "/api/goals/" + goalId + "/loops", std::nullopt, token).body["loops"];
  ASSERT_EQ(loops.size(), 1u);
  // The single loop takes its sleep-window start and timezone from the calibration, and the
  // default proactivity gives the "friction" action level.
  EXPECT_EQ(loops[0]["settings"]["sleepWindow"]["startLocalTime"], "23:30");
  EXPECT_EQ(loops[0]["timezone"], "Europe/Madrid");
  EXPECT_EQ(loops[0]["settings"]["defaultActionLevel"], "friction");

  // Completing again does not propose a second goal.
  standin.call("POST", "/api/onboarding/complete", std::nullopt, token);
  // A repeated complete call still leaves one goal.
  EXPECT_EQ(standin.call("GET", "/api/goals", std::nullopt, token).body["goals"].size(), 1u);

  // Tonight needs an active sleep goal.
  EXPECT_EQ(standin.call("POST", "/api/sleep-protection/tonight", std::nullopt, token).status, 409);
  const auto active =
      standin.call("POST", "/api/goals/" + goalId + "/activate", std::nullopt, token);
  EXPECT_EQ(active.body["goal"]["status"], "active");
  EXPECT_TRUE(active.body["goal"]["acceptedAt"].is_string());

  const auto tonight =
      standin.call("POST", "/api/sleep-protection/tonight", std::nullopt, token).body;
  EXPECT_EQ(tonight["loop"]["id"], loops[0]["id"]);
  EXPECT_EQ(tonight["attempt"]["status"], "scheduled");
  EXPECT_EQ(tonight["attempt"]["surface"], "desktop");
  // A second request for tonight returns the same attempt rather than making another.
  const auto again =
      standin.call("POST", "/api/sleep-protection/tonight", std::nullopt, token).body;
  EXPECT_EQ(again["attempt"]["id"], tonight["attempt"]["id"]);

  // Once the window starts the attempt is running; after it, completed.
  const auto start = parseUtc(tonight["attempt"]["scheduledStartAt"].get<std::string>());
  standin.clock.set(*start + std::chrono::minutes(5));
  auto attempts = standin.call("GET", "/api/goals/" + goalId + "/attempts", std::nullopt, token)
                      .body["attempts"];
  EXPECT_EQ(attempts[0]["status"], "running");
  standin.clock.set(*start + std::chrono::hours(3));
  attempts = standin.call("GET", "/api/goals/" + goalId + "/attempts", std::nullopt, token)
                 .body["attempts"];
  EXPECT_EQ(attempts[0]["status"], "completed");
}

// protectionStartsNow makes tonight's attempt start at once, so it is already running. The "coach"
// proactivity raises its action level to "block".
TEST(Goals, ProtectionCanStartAtOnceAndBlocksForACoachingProactivity) {
  auto settings = RunningStandin::quickSettings();
  settings.protectionStartsNow = true;
  RunningStandin standin(settings);
  const auto token = onboardedUser(standin, "now@example.com", "coach");
  const std::string goalId =
      standin.call("GET", "/api/goals", std::nullopt, token).body["goals"][0]["id"];
  standin.call("POST", "/api/goals/" + goalId + "/activate", std::nullopt, token);
  const auto tonight =
      standin.call("POST", "/api/sleep-protection/tonight", std::nullopt, token).body;
  EXPECT_EQ(tonight["attempt"]["status"], "running");
  EXPECT_EQ(tonight["attempt"]["actionLevel"], "block");

  const std::string attemptId = tonight["attempt"]["id"];
  // The caller can mark a running attempt skipped through the attempt's own endpoint.
  const auto skipped = standin.call("PATCH", "/api/intervention-attempts/" + attemptId,
                                    json{{"status", "skipped"}}, token);
  EXPECT_EQ(skipped.body["attempt"]["status"], "skipped");
  // Arming again after a skip starts a fresh window.
  EXPECT_EQ(standin.call("POST", "/api/sleep-protection/tonight", std::nullopt, token)
                .body["attempt"]["status"],
            "running");
}

TEST(Goals, ChangeRulesAndOwnership) {
  RunningStandin standin;
  const auto token = onboardedUser(standin, "owner@example.com");
  const auto other = standin.signUp("other@example.com");
  const std::string goalId =
      standin.call("GET", "/api/goals", std::nullopt, token).body["goals"][0]["id"];
  const auto path = "/api/goals/" + goalId;
  struct Case {
    json body;
    int status;
    std::string error;
  };
  // Each refusal names the field and its allowed range. "active" is not an allowed status here,
  // because activation has its own endpoint, used elsewhere in these tests.
  const std::vector<Case> cases = {
      {json::object(), 400, "At least one goal field is required."},
      {{{"status", "active"}},
       400,
       "status must be one of: proposed, paused, completed, archived."},
      {{{"title", std::string(161, 't')}}, 400, "title must be a text of 1 to 160 characters."},
      {{{"horizonDays", 0}}, 400, "horizonDays must be a whole number from 1 to 365."},
      {{{"successCriteria",
         json::array({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"})}},
       400,
       "successCriteria must be a list of at most 12 texts."},
  };
  for (const auto& c : cases) {
    const auto reply = standin.call("PATCH", path, c.body, token);
    EXPECT_EQ(reply.status, c.status) << c.body.dump();
    EXPECT_EQ(reply.body["error"], c.error) << c.body.dump();
  }
  const auto tuned = standin.call(
      "PATCH", path,
      json{{"title", "Sleep by eleven"}, {"desiredOutcome", "Rested"}, {"successCriteria", {"x"}}},
      token);
  EXPECT_EQ(tuned.body["goal"]["title"], "Sleep by eleven");
  // Archiving stamps archivedAt.
  const auto archived = standin.call("PATCH", path, json{{"status", "archived"}}, token);
  EXPECT_TRUE(archived.body["goal"]["archivedAt"].is_string());

  // Another account gets 404, not 403, for the goal's patch, activate and loops routes, and its
  // own list is empty, so it cannot even learn that the goal exists.
  EXPECT_EQ(standin.call("PATCH", path, json{{"title", "Mine now"}}, other).status, 404);
  EXPECT_EQ(standin.call("POST", path + "/activate", std::nullopt, other).status, 404);
  EXPECT_EQ(standin.call("GET", path + "/loops", std::nullopt, other).status, 404);
  EXPECT_TRUE(standin.call("GET", "/api/goals", std::nullopt, other).body["goals"].empty());
  // The id "nope" matches no attempt, yet an empty body still yields the missing-field message, so
  // the body is checked before the attempt is looked up.
  EXPECT_EQ(
      standin.call("PATCH", "/api/intervention-attempts/nope", json::object(), token).body["error"],
      "At least one attempt field is required.");
  EXPECT_EQ(
      standin.call("PATCH", "/api/intervention-attempts/nope", json{{"status", "proposed"}}, token)
          .status,
      400);
}

}  // namespace
}  // namespace kova::testing
