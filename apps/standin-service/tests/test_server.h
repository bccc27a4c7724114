#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server.h"

namespace kova::testing {

using nlohmann::json;

class ManualClock final : public Clock {
 public:
  ManualClock();
  TimePoint now() const override;
  void advance(std::chrono::milliseconds by);
  void set(TimePoint to);

 private:
  mutable std::mutex mutex_;
  TimePoint current_;
};

class RecordingCodeSender final : public CodeSender {
 public:
  void sendCode(const std::string& phone, const std::string& code,
                const std::string& expiresAt) override;
  std::string lastCode() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> codes_;
};

struct Reply {
  int status = 0;
  json body;
  std::string text;
  httplib::Headers headers;
};

// The real server on a free loopback port in a thread, over a fresh data directory.
class RunningStandin {
 public:
  explicit RunningStandin(StandinSettings settings = quickSettings());
  ~RunningStandin();

  static StandinSettings quickSettings();

  // Stops the server and starts a new one over the same data directory.
  void restart();

  Reply call(const std::string& method, const std::string& path,
             const std::optional<json>& body = std::nullopt,
             const std::optional<std::string>& token = std::nullopt,
             const httplib::Headers& extraHeaders = {});
  // Signs a new account up and returns its session token.
  std::string signUp(const std::string& email, const std::string& password = "correct horse");
  httplib::Client client() const;
  int port() const { return port_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  ManualClock clock;
  RecordingCodeSender codes;

 private:
  void start();
  void stop();

  StandinSettings settings_;
  std::filesystem::path dataDir_;
  std::unique_ptr<StandinServer> server_;
  std::thread serving_;
  int port_ = 0;
};

}  // namespace kova::testing
