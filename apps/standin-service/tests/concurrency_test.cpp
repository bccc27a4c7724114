#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "test_server.h"

namespace kova::testing {
namespace {

// Runs `work(i)` for i in [0, count) on as many threads, released together.
void atOnce(int count, const std::function<void(int)>& work) {
  // Every thread waits until go is true, checked under the mutex. Because go is set under the same
  // lock before notify_all, a thread that only starts waiting after the notify still sees go and
  // does not block forever. join makes atOnce return only when all work is done, so callers can
  // read results safely.
  std::mutex mutex;
  std::condition_variable ready;
  bool go = false;
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return go; });
      }
      work(i);
    });
  }
  {
    std::lock_guard lock(mutex);
    go = true;
  }
  ready.notify_all();
  for (auto& thread : threads) thread.join();
}

// A signed-up account whose proposed sleep goal is active; returns the token and the goal id.
std::pair<std::string, std::string> userWithActiveGoal(RunningStandin& standin,
                                                       const std::string& email) {
  // Activates the calibration without setting any field, then completes onboarding, relying on
  // that to propose the goal read as goals[0].
  const auto token = standin.signUp(email);
  standin.call("POST", "/api/onboarding/calibration/activate", std::nullopt, token);
  standin.call("POST", "/api/onboarding/complete", std::nullopt, token);
  const std::string goalId =
      standin.call("GET", "/api/goals", std::nullopt, token).body["goals"][0]["id"];
  EXPECT_EQ(standin.call("POST", "/api/goals/" + goalId + "/activate", std::nullopt, token).status,
            200);
  return {token, goalId};
}

TEST(Concurrency, SimultaneousChangesOfDifferentFieldsAreAllKept) {
  RunningStandin standin;
  const auto [token, goalId] = userWithActiveGoal(standin, "fields@example.com");
  // Each round patches title and desiredOutcome of the same goal at the same moment; both new
  // values must be present afterwards. A read-modify-write that saved a stale copy would lose one
  // of them.
  for (int round = 0; round < 10; ++round) {
    const std::string title = "Title " + std::to_string(round);
    const std::string outcome = "Outcome " + std::to_string(round);
    atOnce(2, [&](int i) {
      const json change = i == 0 ? json{{"title", title}} : json{{"desiredOutcome", outcome}};
      EXPECT_EQ(standin.call("PATCH", "/api/goals/" + goalId, change, token).status, 200);
    });
    const auto goal = standin.call("GET", "/api/goals", std::nullopt, token).body["goals"][0];
    ASSERT_EQ(goal["title"], title) << "round " << round;
    ASSERT_EQ(goal["desiredOutcome"], outcome) << "round " << round;
  }

  for (int round = 0; round < 10; ++round) {
    // tone alternates between rounds, so each round's value differs from the last and a lost write
    // shows up.
    const std::string tone = round % 2 ? "gentle" : "direct";
    const std::string note = "Note " + std::to_string(round);
    atOnce(2, [&](int i) {
      const json change = i == 0 ? json{{"tone", tone}} : json{{"frictionNote", note}};
      EXPECT_EQ(standin.call("PATCH", "/api/onboarding/calibration", change, token).status, 200);
    });
    const auto calibration =
        standin.call("GET", "/api/onboarding/calibration", std::nullopt, token).body["calibration"];
    ASSERT_EQ(calibration["tone"], tone) << "round " << round;
    ASSERT_EQ(calibration["frictionNote"], note) << "round " << round;
  }
}

TEST(Concurrency, OneEmailRacingToSignUpGetsOneAccountAndConflicts) {
  RunningStandin standin;
  std::mutex mutex;
  std::map<int, int> statuses;
  // Four sign-ups with one address must yield exactly one 201 and three 409s.
  atOnce(4, [&](int) {
    const auto status = standin
                            .call("POST", "/api/auth/signup",
                                  json{{"email", "race@example.com"}, {"password", "long enough"}})
                            .status;
    std::lock_guard lock(mutex);
    ++statuses[status];
  });
  EXPECT_EQ(statuses, (std::map<int, int>{{201, 1}, {409, 3}}));
}

TEST(Concurrency, RacingRequestsToProtectTonightMakeOneAttempt) {
  RunningStandin standin;
  const auto [token, goalId] = userWithActiveGoal(standin, "tonight@example.com");
  std::mutex mutex;
  std::set<std::string> ids;
  atOnce(6, [&](int) {
    const auto reply = standin.call("POST", "/api/sleep-protection/tonight", std::nullopt, token);
    EXPECT_EQ(reply.status, 200) << reply.text;
    std::lock_guard lock(mutex);
    // value gives "" when the attempt has no id, which would add an extra entry and fail the size
    // check.
    ids.insert(reply.body["attempt"].value("id", ""));
  });
  EXPECT_EQ(ids.size(), 1u);
  EXPECT_EQ(standin.call("GET", "/api/goals/" + goalId + "/attempts", std::nullopt, token)
                .body["attempts"]
                .size(),
            1u);
}

TEST(Concurrency, ASkipMadeWhileAttemptsAreListedIsKept) {
  auto settings = RunningStandin::quickSettings();
  settings.protectionStartsNow = true;
  RunningStandin standin(settings);
  const auto [token, goalId] = userWithActiveGoal(standin, "skip@example.com");
  const std::string attemptId =
      standin.call("POST", "/api/sleep-protection/tonight", std::nullopt, token)
          .body["attempt"]["id"];
  // Once the window is over, listing moves the attempt on and saves it.
  standin.clock.advance(std::chrono::hours(3));
  atOnce(2, [&](int i) {
    if (i == 0) {
      standin.call("PATCH", "/api/intervention-attempts/" + attemptId, json{{"status", "skipped"}},
                   token);
    } else {
      standin.call("GET", "/api/goals/" + goalId + "/attempts", std::nullopt, token);
    }
  });
  const auto attempts =
      standin.call("GET", "/api/goals/" + goalId + "/attempts", std::nullopt, token)
          .body["attempts"];
  // Either order is sound, but the skip is never overwritten by a listing that read before it.
  ASSERT_EQ(attempts.size(), 1u);
  // After both threads finish, the one attempt must still read skipped.
  EXPECT_EQ(attempts[0]["status"], "skipped");
}

}  // namespace
}  // namespace kova::testing
