#pragma once

#include "context.h"
#include "records.h"

namespace kova {

// The saved location and a weather read computed on the spot, without reaching the internet.
class Weather {
 public:
  explicit Weather(ServiceContext& context) : context_(context) {}

  json status(const User& user);
  json preview(const User& user);
  json saveLocation(const User& user, const json& body);
  json deleteLocation(const User& user);

 private:
  json statusFor(const std::optional<json>& location);
  json previewFor(const std::optional<json>& location);

  ServiceContext& context_;
};

// The weather context for a place and moment: daylight from the sun's position, the rest
// plausible and deterministic per place and day.
json weatherContext(const json& location, TimePoint now);

}  // namespace kova
