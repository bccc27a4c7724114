#include <gtest/gtest.h>

#include "test_server.h"

namespace kova::testing {
namespace {

// Unparseable JSON, a JSON array and an empty body get 400. A 2 MiB body of spaces gets 413, an
// unknown path gets 404, and a known path with the wrong method gets 405.
TEST(HttpErrors, BadRequestsGetAJsonErrorWithTheFittingStatus) {
  RunningStandin standin;
  auto http = standin.client();
  struct Case {
    std::string method;
    std::string path;
    std::string body;
    int status;
  };
  const std::vector<Case> cases = {
      {"POST", "/api/auth/login", "{not json", 400},
      {"POST", "/api/auth/login", "[1, 2]", 400},
      {"POST", "/api/auth/login", "", 400},
      {"POST", "/api/auth/login", std::string(2 * 1024 * 1024, ' '), 413},
      {"GET", "/api/nothing-here", "", 404},
      {"DELETE", "/api/auth/me", "", 405},
      {"POST", "/api/garmin/status", "{}", 405},
  };
  for (const auto& c : cases) {
    // Only GET, DELETE and POST are needed, so the call is picked from the method string.
    const auto result = c.method == "GET"      ? http.Get(c.path)
                        : c.method == "DELETE" ? http.Delete(c.path)
                                               : http.Post(c.path, c.body, "application/json");
    ASSERT_TRUE(result) << c.method << ' ' << c.path;
    EXPECT_EQ(result->status, c.status) << c.method << ' ' << c.path;
    // Every error carries a JSON Content-Type, not only the successful replies.
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    const auto body = json::parse(result->body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << result->body;
    EXPECT_TRUE(body["error"].is_string());
  }
  // The service still answers after all of that.
  EXPECT_EQ(standin.call("GET", "/api/garmin/status").status, 200);
}

TEST(HttpErrors, CorsEchoesOnlyTheAppOrigins) {
  RunningStandin standin;
  for (const std::string origin :
       {"kova://localhost", "http://127.0.0.1:5173", "http://localhost:4173", "http://localhost"}) {
    const auto reply =
        standin.call("GET", "/api/garmin/status", std::nullopt, std::nullopt, {{"Origin", origin}});
    EXPECT_EQ(reply.headers.find("Access-Control-Allow-Origin")->second, origin);
    EXPECT_EQ(reply.headers.find("Access-Control-Allow-Credentials")->second, "true");
  }
  for (const std::string origin :
       {"https://evil.example", "http://127.0.0.1.evil.example", "null", "kova://other"}) {
    const auto reply =
        standin.call("GET", "/api/garmin/status", std::nullopt, std::nullopt, {{"Origin", origin}});
    EXPECT_EQ(reply.headers.count("Access-Control-Allow-Origin"), 0u) << origin;
    EXPECT_EQ(standin
                  .call("OPTIONS", "/api/auth/signup", std::nullopt, std::nullopt,
                        {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}})
                  .status,
              403);
  }
  const auto preflight =
      standin.call("OPTIONS", "/api/chat", std::nullopt, std::nullopt,
                   {{"Origin", "kova://localhost"}, {"Access-Control-Request-Method", "POST"}});
  // A preflight from the app origin gets 204. Its allowed headers must include the custom
  // X-Kova-Desktop header, and its allowed methods must include DELETE.
  EXPECT_EQ(preflight.status, 204);
  const auto allowed = preflight.headers.find("Access-Control-Allow-Headers")->second;
  for (const std::string header : {"Content-Type", "Authorization", "X-Kova-Desktop", "Accept"}) {
    EXPECT_NE(allowed.find(header), std::string::npos) << header;
  }
  EXPECT_NE(preflight.headers.find("Access-Control-Allow-Methods")->second.find("DELETE"),
            std::string::npos);
}

}  // namespace
}  // namespace kova::testing
