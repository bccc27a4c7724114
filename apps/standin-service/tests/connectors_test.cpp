#include <gtest/gtest.h>

#include <regex>

#include "test_server.h"

namespace kova::testing {
namespace {

// Status answers even without a token, with null email and savedAt. Connect refuses wrong or
// malformed credentials with 400, a status object and an error string. The accepted login
// connects, and the same login without a token gets 401.
TEST(Connectors, GarminStatusAnswersSignedOutCallersAndTheRefusedPasswordFails) {
  RunningStandin standin;
  const auto probe = standin.call("GET", "/api/garmin/status");
  EXPECT_EQ(probe.status, 200);
  EXPECT_EQ(probe.body, json({{"connected", false}, {"email", nullptr}, {"savedAt", nullptr}}));

  const auto token = standin.signUp("runner@example.com");
  const auto refused =
      standin.call("POST", "/api/garmin/connect",
                   json{{"email", "watch@example.com"}, {"password", "wrong-password"}}, token);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body["status"]["connected"], false);
  EXPECT_TRUE(refused.body["error"].is_string());

  // Even a malformed body is answered as a refused login the UI can show.
  const auto malformed =
      standin.call("POST", "/api/garmin/connect", json{{"email", 3}, {"password", "x"}}, token);
  EXPECT_EQ(malformed.status, 400);
  EXPECT_TRUE(malformed.body["status"].is_object());
  EXPECT_TRUE(malformed.body["error"].is_string());

  const auto connected =
      standin.call("POST", "/api/garmin/connect",
                   json{{"email", "watch@example.com"}, {"password", "hunter22"}}, token);
  EXPECT_EQ(connected.status, 200);
  EXPECT_TRUE(connected.body["error"].is_null());
  EXPECT_EQ(connected.body["status"]["email"], "watch@example.com");
  // Status read with the token now reports the saved connection.
  EXPECT_EQ(standin.call("GET", "/api/garmin/status", std::nullopt, token).body["connected"], true);
  // Valid credentials but no token: 401, since connecting needs a signed-in user.
  EXPECT_EQ(standin
                .call("POST", "/api/garmin/connect",
                      json{{"email", "watch@example.com"}, {"password", "hunter22"}})
                .status,
            401);
}

// Strava flow: status starts disconnected, and a browser without a session gets a sign-in form.
// With the token, the consent page carries a state. Allowing it connects the account with scopes,
// a second use of the state fails, and disconnect turns the connection off.
TEST(Connectors, StravaConsentIsSingleUseAndPostsToTheAppOrigin) {
  RunningStandin standin;
  const auto token = standin.signUp("cyclist@example.com");
  EXPECT_EQ(standin.call("GET", "/api/strava/status", std::nullopt, token).body["connected"],
            false);

  // A browser without the session is asked to sign in first (connector_limits_test.cpp).
  const auto signedOut = standin.client().Get("/api/strava/connect");
  EXPECT_NE(signedOut->body.find("<form method=\"post\""), std::string::npos);

  auto http = standin.client();
  // The token is passed as a bearer header, so this client gets the consent page rather than the
  // sign-in form.
  const auto consent = http.Get("/api/strava/connect", {{"Authorization", "Bearer " + token}});
  ASSERT_EQ(consent->status, 200);
  std::smatch found;
  // The state is captured from the first state= link in the consent page; the characters are
  // limited to letters, digits, underscore and hyphen.
  ASSERT_TRUE(std::regex_search(consent->body, found, std::regex("state=([A-Za-z0-9_-]+)")));
  const auto callback = "/api/strava/connect/callback?state=" + found[1].str();

  const auto allowed = http.Get(callback + "&decision=allow");
  EXPECT_NE(allowed->body.find("strava:connected"), std::string::npos);
  EXPECT_NE(allowed->body.find("kova://localhost"), std::string::npos);
  EXPECT_EQ(allowed->body.find("\"*\""), std::string::npos);
  const auto status = standin.call("GET", "/api/strava/status", std::nullopt, token).body;
  EXPECT_EQ(status["connected"], true);
  // A connected status carries a non-empty scopes list.
  EXPECT_FALSE(status["scopes"].empty());

  // Replaying the same state after it was used yields strava:failed, so the state is single-use.
  EXPECT_NE(http.Get(callback + "&decision=allow")->body.find("strava:failed"), std::string::npos);
  const auto off = standin.call("POST", "/api/strava/disconnect", std::nullopt, token);
  EXPECT_EQ(off.body["connected"], false);
}

// Each invalid case changes one field of a valid place and expects 400 with its exact message.
// Preview has no context before anything is saved. A valid save returns a connected status
// labelled "Current location" and a daylight context for that place. Delete clears it again.
TEST(Connectors, WeatherLocationIsCheckedSavedPreviewedAndDeleted) {
  RunningStandin standin;
  const auto token = standin.signUp("outside@example.com");
  const json place = {{"latitude", 40.4168},
                      {"longitude", -3.7038},
                      {"accuracyM", 35},
                      {"timezone", "Europe/Madrid"},
                      {"capturedAt", "2026-03-01T08:00:00Z"}};
  // A case pairs a partial JSON change with the exact error message expected.
  struct Case {
    json change;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{{"latitude", 91}}, "latitude must be a number from -90 to 90."},
      {{{"longitude", "west"}}, "Field longitude must be a number."},
      {{{"timezone", "Nowhere/Else"}}, "Expected a valid IANA timezone."},
      {{{"source", "gps"}}, "source must be browser_geolocation."},
      {{{"capturedAt", "2026-03-01T08:00:00+01:00"}},
       "capturedAt must be an ISO 8601 UTC date-time."},
      {{{"accuracyM", -1}}, "accuracyM must be 0 or more."},
  };
  for (const auto& c : cases) {
    auto body = place;
    // json::update merges the change over a fresh copy of the valid place, so each case breaks one
    // field; source is added because place does not set it.
    body.update(c.change);
    const auto reply = standin.call("POST", "/api/weather/location", body, token);
    // The change is dumped into the failure message so a failing case can be identified.
    EXPECT_EQ(reply.status, 400) << c.change.dump();
    EXPECT_EQ(reply.body["error"], c.error) << c.change.dump();
  }
  EXPECT_TRUE(
      standin.call("GET", "/api/weather/preview", std::nullopt, token).body["context"].is_null());

  const auto saved = standin.call("POST", "/api/weather/location", place, token).body;
  EXPECT_EQ(saved["status"]["connected"], true);
  EXPECT_EQ(saved["status"]["location"]["label"], "Current location");
  EXPECT_EQ(saved["status"]["location"]["source"], "browser_geolocation");
  const auto& context = saved["context"];
  EXPECT_EQ(context["timezone"], "Europe/Madrid");
  // For timezone Europe/Madrid in early March, sunrise must fall between 05:00 and 09:59 and
  // sunset between 17:00 and 22:59; these wide windows pin only the hour range.
  EXPECT_TRUE(std::regex_match(context["daylight"]["sunrise"].get<std::string>(),
                               std::regex(R"(0[5-9]:\d\d)")));
  EXPECT_TRUE(std::regex_match(context["daylight"]["sunset"].get<std::string>(),
                               std::regex(R"(1[7-9]:\d\d|2[0-2]:\d\d)")));

  // Deleting the location reports disconnected with a null location.
  const auto removed = standin.call("DELETE", "/api/weather/location", std::nullopt, token);
  EXPECT_EQ(removed.status, 200);
  EXPECT_EQ(removed.body["connected"], false);
  EXPECT_TRUE(removed.body["location"].is_null());
}

// Walks the WhatsApp link lifecycle. A bad phone is refused, and a start goes pending with five
// tries. A malformed code spends nothing, while a wrong code spends one try. An expired code gets
// 410, a fresh code verifies, and unlinking resets the status.
TEST(Connectors, WhatsAppCodesExpireAndCountAttempts) {
  RunningStandin standin;
  const auto token = standin.signUp("chatty@example.com");
  EXPECT_EQ(standin.call("GET", "/api/whatsapp/link", std::nullopt, token).body["status"],
            "unlinked");
  // A number without the + country prefix is refused with the E.164 message.
  EXPECT_EQ(standin.call("POST", "/api/whatsapp/link/start", json{{"phone", "555-1234"}}, token)
                .body["error"],
            "Phone must be in E.164 format, e.g. +15551234567.");

  const auto pending =
      standin.call("POST", "/api/whatsapp/link/start", json{{"phone", " +15551234567 "}}, token);
  EXPECT_EQ(pending.body["status"], "pending");
  EXPECT_EQ(pending.body["phone"], "+15551234567");
  EXPECT_EQ(pending.body["attemptsRemaining"], 5);
  const auto code = standin.codes.lastCode();
  ASSERT_EQ(code.size(), 6u);

  const auto badShape =
      standin.call("POST", "/api/whatsapp/link/verify", json{{"code", "12ab56"}}, token);
  EXPECT_EQ(badShape.body["error"], "Code must be 6 digits.");
  EXPECT_EQ(badShape.body["attemptsRemaining"], 5);
  // Picks a six-digit code that differs from the real one, as in wrongCodeFor.
  const auto wrong = std::string(code == "000000" ? "111111" : "000000");
  const auto miss = standin.call("POST", "/api/whatsapp/link/verify", json{{"code", wrong}}, token);
  EXPECT_EQ(miss.status, 400);
  EXPECT_EQ(miss.body["attemptsRemaining"], 4);

  // The clock moves 11 minutes past the send, beyond the code's lifetime, so even the correct code
  // gets 410. attemptsRemaining is still reported as a number.
  standin.clock.advance(std::chrono::minutes(11));
  const auto late = standin.call("POST", "/api/whatsapp/link/verify", json{{"code", code}}, token);
  EXPECT_EQ(late.status, 410);
  EXPECT_TRUE(late.body["attemptsRemaining"].is_number());

  // A new start issues a fresh code. The verify wraps it in spaces, which are trimmed. A verified
  // link reports null attemptsRemaining.
  standin.call("POST", "/api/whatsapp/link/start", json{{"phone", "+15551234567"}}, token);
  const auto fresh = standin.codes.lastCode();
  const auto verified =
      standin.call("POST", "/api/whatsapp/link/verify", json{{"code", " " + fresh + " "}}, token);
  EXPECT_EQ(verified.status, 200);
  EXPECT_EQ(verified.body["status"], "verified");
  EXPECT_TRUE(verified.body["attemptsRemaining"].is_null());

  const auto unlinked = standin.call("DELETE", "/api/whatsapp/link", std::nullopt, token);
  EXPECT_EQ(unlinked.status, 200);
  EXPECT_EQ(unlinked.body["status"], "unlinked");
}

// Five wrong tries report 4, 3, 2, 1 and 0 left in turn. After that the correct code gets 429 with
// 0 remaining.
TEST(Connectors, WrongCodesRunOutOfAttempts) {
  RunningStandin standin;
  const auto token = standin.signUp("guesser@example.com");
  standin.call("POST", "/api/whatsapp/link/start", json{{"phone", "+447700900123"}}, token);
  // The wrong code is "999999", or "888888" if the real code happens to be "999999".
  const auto wrong = std::string(standin.codes.lastCode() == "999999" ? "888888" : "999999");
  for (int left = 4; left >= 0; --left) {
    EXPECT_EQ(standin.call("POST", "/api/whatsapp/link/verify", json{{"code", wrong}}, token)
                  .body["attemptsRemaining"],
              left);
  }
  const auto locked = standin.call("POST", "/api/whatsapp/link/verify",
                                   json{{"code", standin.codes.lastCode()}}, token);
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.body["attemptsRemaining"], 0);
}

}  // namespace
}  // namespace kova::testing
