#pragma once

#include "context.h"
#include "records.h"

namespace kova {

// Plans the sleep goal, its protection loop and tonight's attempt.
class NightPlanner {
 public:
  explicit NightPlanner(ServiceContext& context) : context_(context) {}

  // The first goal after onboarding: proposed by the system, with a loop on the sleep window.
  json proposeFirstGoal(const User& user, const Calibration& calibration);
  // Returns `{ loop, attempt }` for tonight, creating or re-arming the attempt.
  json protectTonight(const User& user);
  // Moves an attempt along with the clock: scheduled → running → completed.
  json advance(json attempt);

 private:
  ServiceContext& context_;
};

}  // namespace kova
