#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "test_server.h"

namespace kova::testing {
namespace {

// Returns a six-digit code that differs from the given one: "000000" yields "111111", and any
// other code yields "000000".
std::string wrongCodeFor(const std::string& code) { return code == "000000" ? "111111" : "000000"; }

// Sixteen threads send the same wrong code at once. The test expects exactly five 400 answers, one
// per try in the budget, and eleven 429 answers. Concurrent verifies must therefore neither spend
// the same try twice nor read a stale count.
TEST(ConnectorLimits, ParallelWrongCodesSpendOneTryEach) {
  RunningStandin standin;
  const auto token = standin.signUp("racer@example.com");
  standin.call("POST", "/api/whatsapp/link/start", json{{"phone", "+15551234567"}}, token);
  const auto wrong = wrongCodeFor(standin.codes.lastCode());

  constexpr int kGuesses = 16;
  std::vector<int> statuses(kGuesses);
  std::vector<std::thread> guessers;
  for (int i = 0; i < kGuesses; ++i) {
    // Each thread writes only its own slot statuses[i], so the vector needs no lock; i is captured
    // by value so each thread keeps its index.
    guessers.emplace_back([&, i] {
      statuses[i] =
          standin.call("POST", "/api/whatsapp/link/verify", json{{"code", wrong}}, token).status;
    });
  }
  // Every thread is joined before counting, so statuses holds all sixteen replies.
  for (auto& guesser : guessers) guesser.join();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 400), 5);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), kGuesses - 5);

  // The right code cannot be tried any more either; only a new code brings tries back.
  const auto locked = standin.call("POST", "/api/whatsapp/link/verify",
                                   json{{"code", standin.codes.lastCode()}}, token);
  // Once the five tries are spent, even the correct code gets 429.
  EXPECT_EQ(locked.status, 429);
}

// Five sends, one minute apart, succeed. The sixth is refused, and a second account sending to the
// same phone is not affected. An unlink in the middle does not reset the count.
TEST(ConnectorLimits, CodeSendsPerAccountAreLimitedEvenAcrossUnlinks) {
  RunningStandin standin;
  const auto token = standin.signUp("sender@example.com");
  const auto other = standin.signUp("neighbour@example.com");
  for (int send = 0; send < 5; ++send) {
    EXPECT_EQ(
        standin.call("POST", "/api/whatsapp/link/start", json{{"phone", "+15551234567"}}, token)
            .status,
        200);
    // Trace: sends happen at minutes 0, 1, 2, 3 and 4, and the clock stands at minute 5 when the
    // sixth is tried.
    standin.clock.advance(std::chrono::minutes(1));
    // Unlinking after the third send leaves the count in place, so the cap follows the account
    // rather than the link.
    if (send == 2) standin.call("DELETE", "/api/whatsapp/link", std::nullopt, token);
  }
  const auto refused =
      standin.call("POST", "/api/whatsapp/link/start", json{{"phone", "+15551234567"}}, token);
  EXPECT_EQ(refused.status, 429);
  // 55 minutes comes from the first send at minute 0 leaving the one-hour window at minute 60,
  // minus the current minute 5.
  EXPECT_EQ(refused.body["error"], "Too many codes sent to this account. Try again in 55 minutes.");
  // The recorder still holds a six-digit code from the earlier sends.
  EXPECT_EQ(standin.codes.lastCode().size(), 6u);
  // The other account sends to the very same phone and gets 200, so the limit is keyed by account,
  // not by phone number.
  EXPECT_EQ(standin.call("POST", "/api/whatsapp/link/start", json{{"phone", "+15551234567"}}, other)
                .status,
            200);

  // An hour after the first send, one more is allowed.
  standin.clock.advance(std::chrono::minutes(55));
  // At minute 60 the first send drops out of the window, which frees exactly one slot.
  EXPECT_EQ(standin.call("POST", "/api/whatsapp/link/start", json{{"phone", "+15551234567"}}, token)
                .status,
            200);
}

// Each block starts a separate service with a different GarminLoginMode. RateLimited answers 429
// with an error that mentions 429. TimedOut answers 400 with a disconnected status and an error
// that mentions a timeout.
TEST(ConnectorLimits, GarminLoginModesAnswerLikeAnUnwillingGarmin) {
  const json login = {{"email", "watch@example.com"}, {"password", "hunter22"}};
  auto settings = RunningStandin::quickSettings();
  settings.garminLogin = GarminLoginMode::RateLimited;
  {
    RunningStandin standin(settings);
    const auto reply =
        standin.call("POST", "/api/garmin/connect", login, standin.signUp("a@example.com"));
    EXPECT_EQ(reply.status, 429);
    EXPECT_NE(reply.body["error"].get<std::string>().find("429"), std::string::npos);
  }
  settings.garminLogin = GarminLoginMode::TimedOut;
  {
    RunningStandin standin(settings);
    const auto reply =
        standin.call("POST", "/api/garmin/connect", login, standin.signUp("b@example.com"));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body["status"]["connected"], false);
    EXPECT_NE(reply.body["error"].get<std::string>().find("timed out"), std::string::npos);
  }
}

// With stravaConfigured false, status reports configured as false. The connect page shows a "not
// set up" message and the strava:failed marker, and it has no state= link, so no consent flow can
// start.
TEST(ConnectorLimits, StravaWithoutKeysSaysSoAndStartsNoFlow) {
  auto settings = RunningStandin::quickSettings();
  settings.stravaConfigured = false;
  RunningStandin standin(settings);
  const auto token = standin.signUp("nokeys@example.com");
  EXPECT_EQ(standin.call("GET", "/api/strava/status", std::nullopt, token).body["configured"],
            false);
  const auto page =
      standin.client().Get("/api/strava/connect", {{"Authorization", "Bearer " + token}});
  EXPECT_NE(page->body.find("not set up"), std::string::npos);
  EXPECT_NE(page->body.find("strava:failed"), std::string::npos);
  EXPECT_EQ(page->body.find("state="), std::string::npos);
}

// A browser with no session gets a sign-in form that posts back to the same path. A wrong password
// re-shows the form with 401, keeps the typed email and issues no state. The right password yields
// a consent page whose state works only once.
TEST(ConnectorLimits, ConnectPagesSignInABrowserWithoutASession) {
  RunningStandin standin;
  const auto token = standin.signUp("browser@example.com", "correct horse");
  auto http = standin.client();

  const auto form = http.Get("/api/calendar/connect");
  ASSERT_EQ(form->status, 200);
  EXPECT_NE(form->body.find("<form method=\"post\" action=\"/api/calendar/connect\">"),
            std::string::npos);
  EXPECT_EQ(form->body.find("state="), std::string::npos);

  const auto refused =
      http.Post("/api/calendar/connect", "email=browser%40example.com&password=wrong+horse%3Cb%3E",
                "application/x-www-form-urlencoded");
  EXPECT_EQ(refused->status, 401);
  EXPECT_NE(refused->body.find("Email or password is incorrect."), std::string::npos);
  EXPECT_NE(refused->body.find("value=\"browser@example.com\""), std::string::npos);
  EXPECT_EQ(refused->body.find("state="), std::string::npos);

  const auto consent =
      http.Post("/api/calendar/connect", "email=browser%40example.com&password=correct+horse",
                "application/x-www-form-urlencoded");
  ASSERT_EQ(consent->status, 200);
  std::smatch found;
  ASSERT_TRUE(std::regex_search(consent->body, found, std::regex("state=([A-Za-z0-9_-]+)")));
  // The page opened no session of its own: the browser is still signed out.
  EXPECT_TRUE(consent->get_header_value("Set-Cookie").empty());

  // The callback URL reuses the captured state. The first allow connects; the second call reports
  // the state as expired or already used.
  const auto callback = "/api/calendar/connect/callback?state=" + found[1].str();
  EXPECT_NE(http.Get(callback + "&decision=allow")->body.find("is now connected"),
            std::string::npos);
  EXPECT_NE(http.Get(callback + "&decision=allow")->body.find("expired or was already used"),
            std::string::npos);
  (void)token;
}

}  // namespace
}  // namespace kova::testing
