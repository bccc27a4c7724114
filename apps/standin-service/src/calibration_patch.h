#pragma once

#include <nlohmann/json.hpp>

#include "time_text.h"

namespace kova {

// Checks a calibration change and returns the members it sets, in their stored form
// (a sleep window without an anchor gains "wake_day"). Refusals carry the user-facing text.
nlohmann::json readCalibrationPatch(const nlohmann::json& body, TimePoint now);

// A sleep window as stored in calibrations and loops, checked the same way everywhere.
nlohmann::json readSleepWindow(const nlohmann::json& value);

}  // namespace kova
