#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "time_text.h"

namespace kova {

// The value rules shared by every record the service accepts or returns.
std::size_t utf16Length(std::string_view utf8);
std::string trim(std::string_view text);
bool isEmailAddress(std::string_view text);
bool isUuid(std::string_view text);
bool isTimeZoneName(std::string_view text);
bool isE164Phone(std::string_view text);
bool isSixDigitCode(std::string_view text);

enum class BirthDateCheck { Valid, BadShape, OutOfRange };
// A date of birth that makes the person 13 to 120 years old, years of 365.25 days.
BirthDateCheck checkBirthDate(std::string_view text, TimePoint now);

inline constexpr const char* kExpectedDate = "Expected YYYY-MM-DD.";
inline constexpr const char* kInvalidBirthDate = "Must be a valid date of birth (age 13–120).";
inline constexpr const char* kExpectedLocalTime = "Expected HH:mm local time.";
inline constexpr const char* kExpectedTimeZone = "Expected a valid IANA timezone.";

}  // namespace kova
