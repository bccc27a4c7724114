/*
 * Converts between clock instants and the text forms the service exchanges: UTC date-times,
 * calendar dates and "HH:mm" wall-clock times. parseUtc hands its calendar part to parseDate, so
 * both refuse impossible days the same way, and each parser returns nullopt instead of throwing on
 * text of the wrong shape or range.
 */
#include "time_text.h"

#include <date/date.h>

#include <regex>
#include <sstream>

namespace kova {

TimePoint SystemClock::now() const {
  // Truncates to milliseconds so the current instant has the same precision as every other
  // TimePoint.
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string formatUtc(TimePoint t) { return date::format("%FT%TZ", t); }

std::optional<TimePoint> parseUtc(std::string_view text) {
  // Seconds and fraction are optional: a time ending "T07:30Z" parses as 07:30:00.000.
  static const std::regex shape(
      R"(^(\d{4}-\d{2}-\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?Z$)");
  const std::string value(text);
  std::smatch m;
  if (!std::regex_match(value, m, shape)) return std::nullopt;
  const auto day = parseDate(m[1].str());
  const int hours = std::stoi(m[2].str());
  const int minutes = std::stoi(m[3].str());
  const int seconds = m[4].matched ? std::stoi(m[4].str()) : 0;
  // The pattern only checks digit counts, so hour 24, minute 60 or second 60 pass it and are
  // refused here.
  if (!day || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  int millis = 0;
  // The fraction is padded and cut to three digits: ".5" becomes 500 ms and ".12345" becomes 123
  // ms, with later digits dropped rather than rounded.
  if (m[5].matched) millis = std::stoi((m[5].str() + "00").substr(0, 3));
  return TimePoint(*day) + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
         std::chrono::seconds(seconds) + std::chrono::milliseconds(millis);
}

std::optional<std::chrono::sys_days> parseDate(std::string_view text) {
  static const std::regex shape(R"(^(\d{4})-(\d{2})-(\d{2})$)");
  const std::string value(text);
  std::smatch m;
  if (!std::regex_match(value, m, shape)) return std::nullopt;
  const date::year_month_day ymd{date::year(std::stoi(m[1].str())),
                                 date::month(static_cast<unsigned>(std::stoi(m[2].str()))),
                                 date::day(static_cast<unsigned>(std::stoi(m[3].str())))};
  // ok() refuses what the pattern lets through, such as month 13 or day 31 of a thirty-day month.
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days(date::sys_days(ymd).time_since_epoch());
}

std::string formatDate(std::chrono::sys_days day) { return date::format("%F", day); }

std::optional<int> parseLocalTime(std::string_view text) {
  static const std::regex shape(R"(^([01]\d|2[0-3]):([0-5]\d)$)");
  const std::string value(text);
  std::smatch m;
  if (!std::regex_match(value, m, shape)) return std::nullopt;
  return std::stoi(m[1].str()) * 60 + std::stoi(m[2].str());
}

std::string formatLocalTime(int minutesAfterMidnight) {
  // Wraps any integer into 0..1439, negatives included: -30 becomes 1410 and prints "23:30", and
  // 1500 prints "01:00".
  const int wrapped = ((minutesAfterMidnight % 1440) + 1440) % 1440;
  std::ostringstream out;
  out << (wrapped / 60 < 10 ? "0" : "") << wrapped / 60 << ':' << (wrapped % 60 < 10 ? "0" : "")
      << wrapped % 60;
  return out.str();
}

}  // namespace kova
