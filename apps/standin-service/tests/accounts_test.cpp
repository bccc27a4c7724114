#include <gtest/gtest.h>

#include "test_server.h"
#include "values.h"

namespace kova::testing {
namespace {

// Returns the whole Set-Cookie value, attributes included, or nullopt when the reply sets no
// cookie; callers cut it at the first ';' to get the name=value pair a browser would send back.
std::optional<std::string> sessionCookieOf(const Reply& reply) {
  const auto found = reply.headers.find("Set-Cookie");
  if (found == reply.headers.end()) return std::nullopt;
  return found->second;
}

TEST(Accounts, SignUpLogInAndLogOutWithTheBearerToken) {
  RunningStandin standin;
  // The address is padded with spaces; the /me check below expects it stored trimmed.
  const auto token = standin.signUp("  ana@example.com ");
  ASSERT_FALSE(token.empty());

  const auto me = standin.call("GET", "/api/auth/me", std::nullopt, token);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["user"]["email"], "ana@example.com");
  EXPECT_EQ(me.body["user"]["onboarded"], false);
  EXPECT_TRUE(isUuid(me.body["user"]["id"].get<std::string>()));
  EXPECT_TRUE(parseUtc(me.body["user"]["createdAt"].get<std::string>()));
  // The profile reply must not echo the session token back.
  EXPECT_FALSE(me.body.contains("sessionToken"));

  // The upper-case local part still logs in, so addresses are matched without regard to case; the
  // password is the one signUp used.
  const auto login = standin.call(
      "POST", "/api/auth/login", json{{"email", "ANA@example.com"}, {"password", "correct horse"}});
  EXPECT_EQ(login.status, 200);
  const auto second = login.body["sessionToken"].get<std::string>();
  // Logging in again opens a second session instead of handing back the first token.
  EXPECT_NE(second, token);

  const auto out = standin.call("POST", "/api/auth/logout", std::nullopt, token);
  EXPECT_EQ(out.status, 200);
  EXPECT_TRUE(out.body["user"].is_null());
  // Logging out ends only the session whose token was sent; the token from the second log-in still
  // answers with the user.
  EXPECT_TRUE(standin.call("GET", "/api/auth/me", std::nullopt, token).body["user"].is_null());
  EXPECT_EQ(standin.call("GET", "/api/auth/me", std::nullopt, second).body["user"]["email"],
            "ana@example.com");
}

TEST(Accounts, TheSessionCookieIsHttpOnlyLaxAndSignsTheCallerIn) {
  RunningStandin standin;
  const auto signup = standin.call("POST", "/api/auth/signup",
                                   json{{"email", "cookie@example.com"}, {"password", "12345678"}});
  const auto cookie = sessionCookieOf(signup);
  ASSERT_TRUE(cookie);
  EXPECT_NE(cookie->find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie->find("SameSite=Lax"), std::string::npos);
  EXPECT_NE(cookie->find("Path=/"), std::string::npos);
  // The cookie carries no Secure attribute.
  EXPECT_EQ(cookie->find("Secure"), std::string::npos);

  const auto pair = cookie->substr(0, cookie->find(';'));
  // Another cookie is placed before the session pair, so the server has to pick its own cookie out
  // of a list of several.
  const httplib::Headers withCookie{{"Cookie", "other=1; " + pair}};
  EXPECT_EQ(standin.call("GET", "/api/auth/me", std::nullopt, std::nullopt, withCookie)
                .body["user"]["email"],
            "cookie@example.com");

  const auto out = standin.call("POST", "/api/auth/logout", std::nullopt, std::nullopt, withCookie);
  // Logging out tells the browser to drop the cookie at once.
  EXPECT_NE(sessionCookieOf(out)->find("Max-Age=0"), std::string::npos);
  // The old cookie no longer signs anyone in, so the session is ended on the server and not only
  // in the browser.
  EXPECT_TRUE(standin.call("GET", "/api/auth/me", std::nullopt, std::nullopt, withCookie)
                  .body["user"]
                  .is_null());
}

TEST(Accounts, RefusalsNameTheProblem) {
  RunningStandin standin;
  standin.signUp("taken@example.com");
  // 321 characters make the local part too long, so an otherwise well-formed address is refused.
  const std::string longLocal(321, 'a');
  struct Case {
    std::string path;
    json body;
    int status;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"/api/auth/signup",
       {{"email", "not-an-email"}, {"password", "12345678"}},
       400,
       "Enter a valid email address."},
      {"/api/auth/signup",
       {{"email", longLocal + "@x.io"}, {"password", "12345678"}},
       400,
       "Enter a valid email address."},
      {"/api/auth/signup",
       {{"email", "new@example.com"}, {"password", "1234567"}},
       400,
       "Password must be 8 to 256 characters."},
      {"/api/auth/signup",
       {{"email", "new@example.com"}, {"password", std::string(257, 'p')}},
       400,
       "Password must be 8 to 256 characters."},
      {"/api/auth/signup",
       {{"email", "taken@example.com"}, {"password", "12345678"}},
       409,
       "An account with this email already exists. Log in instead."},
      {"/api/auth/signup",
       {{"email", 7}, {"password", "12345678"}},
       400,
       "Field email must be a string."},
      {"/api/auth/signup", {{"password", "12345678"}}, 400, "Field email is required."},
      {"/api/auth/login",
       {{"email", "taken@example.com"}, {"password", "wrong password"}},
       401,
       "Email or password is incorrect."},
      {"/api/auth/login",
       {{"email", "nobody@example.com"}, {"password", "correct horse"}},
       401,
       "Email or password is incorrect."},
  };
  // Each case is sent to a server shared by all the cases; the failure output shows the request
  // body, so a broken case can be identified.
  for (const auto& c : cases) {
    const auto reply = standin.call("POST", c.path, c.body);
    EXPECT_EQ(reply.status, c.status) << c.body.dump();
    EXPECT_EQ(reply.body["error"], c.error) << c.body.dump();
  }
}

TEST(Accounts, ProfileUpdateTrimsTheNameAndNeedsASession) {
  RunningStandin standin;
  const auto token = standin.signUp("name@example.com");
  const auto named = standin.call("PATCH", "/api/auth/me", json{{"username", "  Mara  "}}, token);
  EXPECT_EQ(named.body["user"]["username"], "Mara");
  // A name of only spaces trims to nothing and falls below the one-character minimum.
  EXPECT_EQ(standin.call("PATCH", "/api/auth/me", json{{"username", "   "}}, token).body["error"],
            "Username must be 1 to 40 characters.");
  EXPECT_EQ(
      standin.call("PATCH", "/api/auth/me", json{{"username", std::string(41, 'x')}}, token).status,
      400);
  // Forty characters counted in UTF-16: each of these emoji takes two units.
  std::string emoji;
  // Twenty repeats reach the limit exactly, and one more character in the next call goes over it,
  // so the limit counts UTF-16 units rather than bytes or code points.
  for (int i = 0; i < 20; ++i) emoji += "\xF0\x9F\x98\x80";
  EXPECT_EQ(standin.call("PATCH", "/api/auth/me", json{{"username", emoji}}, token).status, 200);
  EXPECT_EQ(standin.call("PATCH", "/api/auth/me", json{{"username", emoji + "x"}}, token).status,
            400);
  // Without a token or cookie the rename is refused with 401.
  EXPECT_EQ(standin.call("PATCH", "/api/auth/me", json{{"username", "Mara"}}).status, 401);
}

TEST(Accounts, AccountsAndSessionsSurviveARestart) {
  RunningStandin standin;
  const auto token = standin.signUp("kept@example.com");
  // After the restart both the old bearer token and the stored password still work, so sessions
  // and password records are persisted, not just held in memory.
  standin.restart();
  EXPECT_EQ(standin.call("GET", "/api/auth/me", std::nullopt, token).body["user"]["email"],
            "kept@example.com");
  EXPECT_EQ(standin
                .call("POST", "/api/auth/login",
                      json{{"email", "kept@example.com"}, {"password", "correct horse"}})
                .status,
            200);
}

}  // namespace
}  // namespace kova::testing
