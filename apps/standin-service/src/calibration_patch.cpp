/*
 * Checks a calibration change member by member and rebuilds each accepted value from its known
 * fields, so fields the checks do not read are dropped. Every refusal is a bad request that
 * carries text for the user. The helpers here serve readCalibrationPatch, and readSleepWindow is
 * also called on its own.
 */
#include "calibration_patch.h"

#include "field_rules.h"
#include "service_error.h"
#include "values.h"

namespace kova {

namespace {

using nlohmann::json;

// These are the only answers allowed in the contexts list.
const std::vector<std::string> kFrictionContexts = {"screen", "stress",   "work",
                                                    "eating", "training", "inconsistent"};

// Accepts an array of up to 7 integers, each from 0 to 6; repeated days are not refused.
json weekdays(const json& value, const std::string& field) {
  if (!value.is_array() || value.size() > 7) {
    throw badRequest(field + " must be a list of at most 7 weekdays.");
  }
  for (const auto& day : value) {
    if (!day.is_number_integer() || day.get<std::int64_t>() < 0 || day.get<std::int64_t>() > 6) {
      throw badRequest(field + " must hold weekdays from 0 (Sunday) to 6 (Saturday).");
    }
  }
  return value;
}

std::string localTime(const json& value) {
  if (!value.is_string() || !parseLocalTime(value.get<std::string>())) {
    throw badRequest(kExpectedLocalTime);
  }
  return value.get<std::string>();
}

json readWeek(const json& value) {
  if (!value.is_object()) throw badRequest("week must be an object.");
  // A missing timezone reads as null and is refused the same way as a wrong one.
  const auto zone = value.value("timezone", json());
  if (!zone.is_string() || !isTimeZoneName(zone.get<std::string>())) {
    throw badRequest(kExpectedTimeZone);
  }
  // The stored week holds just these four members, each checked. An absent sleepWindow or weekday
  // list is refused by its own check.
  return {{"timezone", zone},
          {"sleepWindow", readSleepWindow(value.value("sleepWindow", json()))},
          {"heavyWorkdays", weekdays(value.value("heavyWorkdays", json()), "heavyWorkdays")},
          {"trainingDays", weekdays(value.value("trainingDays", json()), "trainingDays")}};
}

json readPlan(const json& value) {
  if (!value.is_object()) throw badRequest("contract must be an object.");
  // generatedAt is kept exactly as sent, once it parses as a UTC date-time.
  const auto generatedAt = value.value("generatedAt", json());
  if (!generatedAt.is_string() || !parseUtc(generatedAt.get<std::string>())) {
    throw badRequest("generatedAt must be an ISO 8601 UTC date-time.");
  }
  return {{"title", boundedText(value.value("title", json()), "title", 1, 240)},
          {"protect", boundedText(value.value("protect", json()), "protect", 1, 400)},
          {"around", textList(value.value("around", json()), "around", 12, 120)},
          {"speak", boundedText(value.value("speak", json()), "speak", 1, 400)},
          {"generatedAt", generatedAt}};
}

std::string birthDate(const json& value, TimePoint now) {
  if (!value.is_string()) throw badRequest(kExpectedDate);
  // The date is judged against now; a wrong shape and an out-of-range date get separate refusal
  // texts.
  switch (checkBirthDate(value.get<std::string>(), now)) {
    case BirthDateCheck::BadShape:
      throw badRequest(kExpectedDate);
    case BirthDateCheck::OutOfRange:
      throw badRequest(kInvalidBirthDate);
    case BirthDateCheck::Valid:
      break;
  }
  return value.get<std::string>();
}

}  // namespace

json readSleepWindow(const json& value) {
  if (!value.is_object()) throw badRequest("sleepWindow must be an object.");
  // A missing anchor defaults to "wake_day" and any other value is refused, so every stored window
  // carries that anchor.
  const auto anchor = value.value("anchor", json("wake_day"));
  if (anchor != "wake_day") throw badRequest("anchor must be wake_day.");
  return {{"startLocalTime", localTime(value.value("startLocalTime", json()))},
          {"endLocalTime", localTime(value.value("endLocalTime", json()))},
          {"anchor", anchor}};
}

json readCalibrationPatch(const json& body, TimePoint now) {
  json patch = json::object();
  // Keys other than the ten listed below are ignored without a refusal.
  for (const auto& [key, value] : body.items()) {
    if (key == "focus") {
      patch[key] = listOf(value, key, kFocusAreas, 6);
    } else if (key == "week") {
      patch[key] = readWeek(value);
    } else if (key == "dob") {
      patch[key] = birthDate(value, now);
    } else if (key == "biologicalSex") {
      patch[key] = oneOf(value, key, {"male", "female"});
    } else if (key == "contexts") {
      patch[key] = listOf(value, key, kFrictionContexts, 12);
    } else if (key == "frictionNote") {
      // null clears the note; otherwise the text may be empty or up to 500 units long.
      patch[key] = value.is_null() ? json(nullptr) : json(boundedText(value, key, 0, 500));
    } else if (key == "checkIn") {
      patch[key] = oneOf(value, key, {"morning", "evening", "night"});
    } else if (key == "tone") {
      patch[key] = oneOf(value, key, {"gentle", "direct", "analytical"});
    } else if (key == "proactivity") {
      patch[key] = oneOf(value, key, {"quiet", "nudge", "coach"});
    } else if (key == "contract") {
      patch[key] = readPlan(value);
    }
  }
  // A body with no known key, such as {} or one holding only unknown keys, ends here as a bad
  // request.
  if (patch.empty()) throw badRequest("At least one calibration field is required.");
  return patch;
}

}  // namespace kova
