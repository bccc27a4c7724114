#pragma once

#include <optional>
#include <string>

#include "context.h"
#include "records.h"

namespace kova {

struct GarminConnectOutcome {
  bool connected;
  json reply;  // a GarminConnectReply
};

// Garmin, Strava and calendar links; outside providers are simulated here.
class Connectors {
 public:
  explicit Connectors(ServiceContext& context) : context_(context) {}

  json garminStatus(const std::optional<User>& user);
  GarminConnectOutcome connectGarmin(const User& user, const json& body);
  static json garminConnectRefusal(const json& status, const std::string& reason);

  json stravaStatus(const User& user);
  json disconnectStrava(const User& user);

  // Starts a simulated consent for "strava" or "calendar"; returns the single-use state.
  std::string beginConsent(const User& user, const std::string& provider);
  // Completes it; false when the state is unknown, used or expired.
  bool completeConsent(const std::string& state, const std::string& provider, bool allowed);

 private:
  ServiceContext& context_;
};

}  // namespace kova
