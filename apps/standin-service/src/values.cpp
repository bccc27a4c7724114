/*
 * Checks single text values: lengths counted in UTF-16 units, trimming, and the shapes of email
 * addresses, UUIDs, time zone names, phone numbers, six-digit codes and birth dates. Each check
 * answers with a bool or an enum and does not throw, leaving callers to turn a refusal into their
 * own error message.
 */
#include "values.h"

#include <date/tz.h>

#include <regex>

namespace kova {

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  // Only lead bytes are counted: a three-byte character counts 1 and a four-byte character counts
  // 2, as it would in a UTF-16 string.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80) continue;  // continuation bytes belong to the previous character
    units += byte >= 0xF0 ? 2 : 1;        // four-byte sequences are surrogate pairs in UTF-16
  }
  return units;
}

std::string trim(std::string_view text) {
  const auto blank = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(blank);
  // Empty or all-blank input gives an empty string.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blank);
  return std::string(text.substr(first, last - first + 1));
}

bool isEmailAddress(std::string_view text) {
  // The same address rule the UI's validator applies, so every stored address passes it.
  static const std::regex shape(
      R"(^(?:[A-Za-z0-9_'+\-]+\.)*[A-Za-z0-9_'+\-]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9\-]*\.)+[A-Za-z]{2,}$)");
  // Longer texts are refused before the pattern runs, which keeps its backtracking bounded.
  return text.size() <= 320 && std::regex_match(std::string(text), shape);
}

bool isUuid(std::string_view text) {
  // The length check lets texts of any other size skip the pattern; the pattern requires version
  // digit 1 to 8 and variant 8, 9, a or b, and also accepts the all-zero and all-f forms.
  if (text.size() != 36) return false;
  static const std::regex shape(
      R"(^([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-8][0-9a-fA-F]{3}-[89abAB][0-9a-fA-F]{3}-[0-9a-fA-F]{12}|00000000-0000-0000-0000-000000000000|ffffffff-ffff-ffff-ffff-ffffffffffff)$)",
      std::regex::icase);
  return std::regex_match(std::string(text), shape);
}

bool isTimeZoneName(std::string_view text) {
  // Length and character shape are checked before the zone lookup, so names with spaces or dots
  // never reach locate_zone, whose runtime_error for an unknown name becomes false.
  if (text.empty() || utf16Length(text) > 100) return false;
  static const std::regex shape(R"(^[A-Za-z0-9_+\-]+(/[A-Za-z0-9_+\-]+)*$)");
  if (!std::regex_match(std::string(text), shape)) return false;
  try {
    date::locate_zone(text);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

bool isE164Phone(std::string_view text) {
  static const std::regex shape(R"(^\+[1-9]\d{6,14}$)");
  // The size cap of 16 is "+" and at most 15 digits, the same bound the pattern sets.
  return text.size() <= 16 && std::regex_match(std::string(text), shape);
}

bool isSixDigitCode(std::string_view text) {
  static const std::regex shape(R"(^\d{6}$)");
  return std::regex_match(std::string(text), shape);
}

BirthDateCheck checkBirthDate(std::string_view text, TimePoint now) {
  static const std::regex shape(R"(^\d{4}-\d{2}-\d{2}$)");
  // BadShape is only for text not shaped YYYY-MM-DD; a well-shaped day that does not exist, such
  // as month 13, is OutOfRange.
  if (!std::regex_match(std::string(text), shape)) return BirthDateCheck::BadShape;
  const auto born = parseDate(text);
  if (!born) return BirthDateCheck::OutOfRange;
  using Years = std::chrono::duration<double, std::ratio<86400 * 365 + 86400 / 4>>;
  // Age runs from UTC midnight of the birth day to now: 4748 days is 12.9993 years and is refused,
  // 4749 days is 13.002 and passes.
  const double age = std::chrono::duration_cast<Years>(now - TimePoint(*born)).count();
  return age >= 13.0 && age <= 120.0 ? BirthDateCheck::Valid : BirthDateCheck::OutOfRange;
}

}  // namespace kova
