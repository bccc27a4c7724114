#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kova {

using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

// Where the service reads the current time; tests replace it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
 public:
  TimePoint now() const override;
};

// ISO 8601 UTC with milliseconds and "Z", the form every wire record uses.
std::string formatUtc(TimePoint t);
std::optional<TimePoint> parseUtc(std::string_view text);

// Calendar dates as YYYY-MM-DD; parsing refuses days that do not exist.
std::optional<std::chrono::sys_days> parseDate(std::string_view text);
// 9999-12-31: the last day a four-digit date can name.
inline constexpr std::chrono::sys_days kLastCalendarDay{std::chrono::days(2932896)};
std::string formatDate(std::chrono::sys_days day);

// A local wall-clock time "HH:mm" as minutes after midnight.
std::optional<int> parseLocalTime(std::string_view text);
std::string formatLocalTime(int minutesAfterMidnight);

}  // namespace kova
