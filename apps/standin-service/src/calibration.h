#pragma once

#include <optional>
#include <string>

#include "context.h"
#include "records.h"

namespace kova {

// Who asks for a calibration: a signed-in user, a visitor known by cookie, or both.
struct CalibrationCaller {
  std::optional<User> user;
  std::optional<std::string> visitorToken;
};

struct CalibrationReply {
  Calibration calibration;
  // Set when a visitor without a cookie started a draft; the route hands it out as a cookie.
  std::optional<std::string> newVisitorToken;
};

// The caller's current calibration, its changes, its activation on an account and the end of
// onboarding, which proposes the first goal.
class Calibrations {
 public:
  explicit Calibrations(ServiceContext& context) : context_(context) {}

  CalibrationReply current(const CalibrationCaller& caller);
  CalibrationReply start(const CalibrationCaller& caller);
  CalibrationReply update(const CalibrationCaller& caller, const json& body);
  Calibration activate(const User& user, const CalibrationCaller& caller);
  User completeOnboarding(const User& caller, const CalibrationCaller& who);

 private:
  std::optional<Calibration> find(const CalibrationCaller& caller);

  ServiceContext& context_;
};

}  // namespace kova
