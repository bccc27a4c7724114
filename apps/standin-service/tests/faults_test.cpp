#include <gtest/gtest.h>

#include <atomic>

#include "test_server.h"

namespace kova::testing {
namespace {

// A 40 ms replyPace slows the stream so the removal lands while the reply is still being sent. One
// case deletes the conversation and the other clears all history. The stream must end with an
// error event rather than done, and the conversation's messages must then give 404.
TEST(Faults, DeletingAConversationWhileItsReplyStreamsEndsThatStreamOnly) {
  auto settings = RunningStandin::quickSettings();
  settings.replyPace = std::chrono::milliseconds(40);
  RunningStandin standin(settings);
  const auto token = standin.signUp("stream@example.com");
  struct Case {
    std::string name;
    std::function<void(const std::string& conversationId)> remove;
  };
  const std::vector<Case> cases = {
      {"delete",
       [&](const std::string& id) {
         standin.call("DELETE", "/api/chat/conversations/" + id, std::nullopt, token);
       }},
      {"clear all",
       [&](const std::string&) {
         standin.call("DELETE", "/api/chat/history", std::nullopt, token);
       }},
  };
  for (const auto& c : cases) {
    const std::string id = standin.call("POST", "/api/chat/conversations", json::object(), token)
                               .body["conversation"]["id"];
    // removed.exchange(true) returns false only the first time, so the removal runs exactly once,
    // on the first chunk, even as more chunks arrive.
    std::atomic<bool> removed = false;
    std::string raw;
    auto http = standin.client();
    httplib::Request request;
    request.method = "POST";
    request.path = "/api/chat";
    request.headers = {{"Authorization", "Bearer " + token}};
    request.set_header("Content-Type", "application/json");
    request.body = json{{"message", "How did I sleep?"}, {"conversationId", id}}.dump();
    // httplib calls content_receiver for each chunk of the streamed body; returning true keeps the
    // read going until the server ends the stream.
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t,
                                   std::uint64_t) {
      raw.append(data, length);
      if (!removed.exchange(true)) c.remove(id);
      return true;
    };
    const auto result = http.send(request);
    ASSERT_TRUE(result) << c.name;
    EXPECT_NE(raw.find(R"("type":"error")"), std::string::npos) << c.name << ": " << raw;
    EXPECT_EQ(raw.find(R"("type":"done")"), std::string::npos) << c.name;
    // The service lives on and kept no reply for the deleted conversation.
    EXPECT_EQ(
        standin.call("GET", "/api/chat/conversations/" + id + "/messages", std::nullopt, token)
            .status,
        404)
        << c.name;
  }
  // After both cases the conversation list still answers 200, so the service survived the aborted
  // streams.
  EXPECT_EQ(standin.call("GET", "/api/chat/conversations", std::nullopt, token).status, 200);
}

TEST(Faults, MalformedBodiesAreRefusedWithTheJsonError) {
  RunningStandin standin;
  const auto token = standin.signUp("numbers@example.com");
  auto http = standin.client();
  const httplib::Headers auth{{"Authorization", "Bearer " + token}};
  for (const std::string body : {R"({"email":1e400})", R"({"email":"a@b.c","password":-1e999})",
                                 R"({"message":1e309})", R"({"a":"\ud800"})", R"({"a":"\u00"})"}) {
    for (const std::string path : {"/api/auth/login", "/api/auth/signup", "/api/chat"}) {
      const auto result = http.Post(path, auth, body, "application/json");
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, 400) << path << ' ' << body;
      EXPECT_TRUE(json::parse(result->body, nullptr, false)["error"].is_string()) << result->body;
    }
  }
  const auto result =
      http.Patch("/api/onboarding/calibration", auth, R"({"tone":1e400})", "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 400);
}

// Login POSTs are tried with various content types, origins and encodings. Non-JSON types get 415,
// a foreign or "null" origin gets 403, and any Content-Encoding gets 415. JSON with no origin or
// with an app origin gets 200, and the type match ignores case and allows parameters. A text/plain
// request from a foreign origin gets 403 rather than 415, so the origin is checked first.
TEST(Faults, StateChangingCallsNeedJsonAndAnAppOrigin) {
  RunningStandin standin;
  standin.signUp("csrf@example.com");
  const std::string login = R"({"email":"csrf@example.com","password":"correct horse"})";
  struct Case {
    std::string contentType;
    std::string origin;
    std::string encoding;
    int status;
  };
  const std::vector<Case> cases = {
      {"text/plain", "", "", 415},
      {"text/plain", "https://evil.example", "", 403},
      {"application/x-www-form-urlencoded", "", "", 415},
      {"multipart/form-data; boundary=x", "", "", 415},
      {"application/json", "https://evil.example", "", 403},
      {"application/json", "null", "", 403},
      {"application/json", "", "gzip", 415},
      {"application/json", "", "", 200},
      {"Application/JSON; charset=utf-8", "http://127.0.0.1:5173", "", 200},
      {"application/json", "kova://localhost", "", 200},
  };
  auto http = standin.client();
  for (const auto& c : cases) {
    httplib::Headers headers;
    if (!c.origin.empty()) headers.emplace("Origin", c.origin);
    if (!c.encoding.empty()) headers.emplace("Content-Encoding", c.encoding);
    const auto result = http.Post("/api/auth/login", headers, login, c.contentType.c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status) << c.contentType << " from " << c.origin;
    // A session cookie is set only when the login succeeds; every refused case gets no Set-Cookie.
    EXPECT_EQ(result->get_header_value("Set-Cookie").empty(), c.status != 200) << c.contentType;
  }
  // Reading stays open to any caller, as before.
  EXPECT_EQ(standin
                .call("GET", "/api/garmin/status", std::nullopt, std::nullopt,
                      {{"Origin", "https://evil.example"}})
                .status,
            200);
}

// A session lasts 30 days: one minute before that, goals answer 200, and one minute after, they
// answer 401 and /api/auth/me reports a null user.
TEST(Faults, SessionsExpireOnTheServerWithTheirCookie) {
  RunningStandin standin;
  const auto token = standin.signUp("expiry@example.com");
  standin.clock.advance(std::chrono::hours(24 * 30) - std::chrono::minutes(1));
  EXPECT_EQ(standin.call("GET", "/api/goals", std::nullopt, token).status, 200);
  standin.clock.advance(std::chrono::minutes(2));
  EXPECT_EQ(standin.call("GET", "/api/goals", std::nullopt, token).status, 401);
  EXPECT_TRUE(standin.call("GET", "/api/auth/me", std::nullopt, token).body["user"].is_null());
}

TEST(Faults, ASecondServiceOnTheSameDataFolderStopsAtOnce) {
  RunningStandin standin;
  try {
    // The second server gets its own clock and code recorder, so only the data folder is shared
    // with the first.
    ManualClock clock;
    RecordingCodeSender codes;
    StandinServer second(standin.dataDir(), RunningStandin::quickSettings(), clock, codes);
    // Reaching FAIL means the constructor did not throw for a folder already in use.
    FAIL() << "a second service opened a data folder in use";
  } catch (const std::runtime_error& refusal) {
    // The refusal message must match exactly, including the folder path.
    EXPECT_EQ(std::string(refusal.what()),
              "another stand-in is already using the data folder " + standin.dataDir().string());
  }
  // The first keeps serving, and the folder is free again once it stops.
  EXPECT_EQ(standin.call("GET", "/api/garmin/status").status, 200);
  // After a restart the folder can be opened again and the service answers.
  standin.restart();
  EXPECT_EQ(standin.call("GET", "/api/garmin/status").status, 200);
}

// A request for the last four-digit day must succeed, and the raw reply text must contain no date
// that rolls over into a five-digit year.
TEST(Faults, TheDashboardNeverNamesADayAfter9999) {
  RunningStandin standin;
  const auto token = standin.signUp("future@example.com");
  const auto reply = standin.call("GET", "/api/dashboard?date=9999-12-31", std::nullopt, token);
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.text.find("10000-"), std::string::npos);
}

}  // namespace
}  // namespace kova::testing
