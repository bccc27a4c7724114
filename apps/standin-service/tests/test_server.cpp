/*
 * Runs the real server in a background thread, with a hand-set clock and a sender that keeps
 * verification codes instead of sending them. The constructor makes a fresh temporary data
 * directory and starts the server. restart reuses that directory, and the destructor stops the
 * server before deleting it.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include "secrets.h"

namespace kova::testing {

// Starts at the real current time. The mutex lets the server thread read the time while the test
// sets or advances it.
ManualClock::ManualClock() : current_(SystemClock().now()) {}

TimePoint ManualClock::now() const {
  std::lock_guard lock(mutex_);
  return current_;
}

void ManualClock::advance(std::chrono::milliseconds by) {
  std::lock_guard lock(mutex_);
  current_ += by;
}

void ManualClock::set(TimePoint to) {
  std::lock_guard lock(mutex_);
  current_ = to;
}

void RecordingCodeSender::sendCode(const std::string&, const std::string& code,
                                   const std::string&) {
  std::lock_guard lock(mutex_);
  codes_.push_back(code);
}

std::string RecordingCodeSender::lastCode() const {
  std::lock_guard lock(mutex_);
  return codes_.empty() ? std::string() : codes_.back();
}

RunningStandin::RunningStandin(StandinSettings settings) : settings_(std::move(settings)) {
  initialiseSecrets();
  // A random suffix gives each instance its own directory, so tests never share stored data.
  dataDir_ = std::filesystem::temp_directory_path() / ("kova-standin-test-" + newOpaqueToken());
  start();
}

RunningStandin::~RunningStandin() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

StandinSettings RunningStandin::quickSettings() {
  StandinSettings settings;
  settings.replyPace = std::chrono::milliseconds(1);
  return settings;
}

void RunningStandin::start() {
  server_ = std::make_unique<StandinServer>(dataDir_, settings_, clock, codes);
  // Port 0 lets the system pick a free port, and bind returns the one it chose.
  port_ = server_->bind("127.0.0.1", 0);
  serving_ = std::thread([this] { server_->run(); });
  httplib::Client probe = client();
  // Polls up to 200 times at 10 ms intervals, about two seconds. If the server never answers,
  // start returns anyway and the first call reports no answer.
  for (int i = 0; i < 200 && !probe.Get("/api/garmin/status"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void RunningStandin::stop() {
  // Returns at once on a second call because server_ is null. stop must come before join so that
  // run returns.
  if (!server_) return;
  server_->stop();
  serving_.join();
  server_.reset();
}

void RunningStandin::restart() {
  stop();
  start();
}

httplib::Client RunningStandin::client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(std::chrono::seconds(20));
  return client;
}

Reply RunningStandin::call(const std::string& method, const std::string& path,
                           const std::optional<json>& body, const std::optional<std::string>& token,
                           const httplib::Headers& extraHeaders) {
  auto http = client();
  httplib::Headers headers = extraHeaders;
  if (token) headers.emplace("Authorization", "Bearer " + *token);
  const std::string payload = body ? body->dump() : std::string();
  // Any method other than GET, POST, PATCH or DELETE is sent as OPTIONS.
  httplib::Result result = [&] {
    if (method == "GET") return http.Get(path, headers);
    if (method == "POST") return http.Post(path, headers, payload, "application/json");
    if (method == "PATCH") return http.Patch(path, headers, payload, "application/json");
    if (method == "DELETE") return http.Delete(path, headers, payload, "application/json");
    return http.Options(path, headers);
  }();
  Reply reply;
  if (!result) {
    ADD_FAILURE() << method << ' ' << path << " got no answer";
    return reply;
  }
  reply.status = result->status;
  reply.text = result->body;
  reply.headers = result->headers;
  // Parses without throwing. A body that is not JSON leaves a discarded value, and text keeps the
  // raw reply.
  reply.body = json::parse(result->body, nullptr, false);
  return reply;
}

std::string RunningStandin::signUp(const std::string& email, const std::string& password) {
  const auto reply =
      call("POST", "/api/auth/signup", json{{"email", email}, {"password", password}});
  EXPECT_EQ(reply.status, 201) << reply.text;
  return reply.body.value("sessionToken", "");
}

}  // namespace kova::testing
