#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "dashboard_sources.h"
#include "store.h"
#include "time_text.h"

namespace kova {

// How the simulated Garmin answers a login that would otherwise succeed.
enum class GarminLoginMode { Normal, RateLimited, TimedOut };

// Settings given on the command line that change how the stand-in behaves.
struct StandinSettings {
  // Tonight's protection window starts at once, for overlay demos and tests.
  bool protectionStartsNow = false;
  // Tonight's protection window starts this long after it is requested, so a test can watch it
  // begin.
  std::optional<std::chrono::seconds> protectionStartsIn;
  // The Garmin password the stand-in refuses, so the failed-login path can be tried.
  std::string refusedGarminPassword = "wrong-password";
  GarminLoginMode garminLogin = GarminLoginMode::Normal;
  // Without app keys a real service cannot start a Strava connection; the status says so.
  bool stravaConfigured = true;
  // Pause between two pieces of a streamed coach reply.
  std::chrono::milliseconds replyPace{35};
  // Web origins besides the loopback ones that connection pages may report back to.
  std::vector<std::string> extraAppOrigins;
  // Dashboard dates whose missing sources tests fix instead of leaving them to chance.
  FixedSources missingSources;
};

// Where WhatsApp codes go; the stand-in prints them, as a development SMS backend does.
class CodeSender {
 public:
  virtual ~CodeSender() = default;
  virtual void sendCode(const std::string& phone, const std::string& code,
                        const std::string& expiresAt) = 0;
};

struct ServiceContext {
  Store& store;
  const Clock& clock;
  const StandinSettings& settings;
  CodeSender& codes;
};

}  // namespace kova
