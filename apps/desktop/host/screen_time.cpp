/*
 * Runs the Screen Time script as a child process and turns the way it ended into the command's
 * answer. summary lets one run through at a time, using a shared timed mutex. It builds the
 * argument list with days clamped and runs the script in script_dir with whatever time is left.
 * read_screen_time_outcome maps a launch failure, a timeout, a failed exit or the printed JSON to
 * a Result.
 */
#include "host/screen_time.hpp"

#include <algorithm>

#include "host/text.hpp"

namespace kova::host {
namespace {

constexpr int kDefaultDays = 7;
constexpr int kFewestDays = 1;
constexpr int kMostDays = 30;
constexpr const char* kTookTooLong = "Screen Time bridge took too long and was stopped";

// Thrown from the parser callback to abort a document that is too deep; it is not a json
// exception, so it gets a catch of its own.
struct TooDeep {};

nlohmann::ordered_json parse_shallow(const std::string& text) {
  return nlohmann::ordered_json::parse(
      text, [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        // The callback sees the depth as parsing proceeds, so an over-deep document is abandoned
        // as soon as it passes the limit, before the rest is built.
        if (depth > kMostScreenTimeNesting) {
          throw TooDeep{};
        }
        return true;
      });
}

}  // namespace

// For example: nullopt gives 7, 0 gives 1 and 255 gives 30.
int clamp_screen_time_days(std::optional<int> days) {
  return std::clamp(days.value_or(kDefaultDays), kFewestDays, kMostDays);
}

std::vector<std::string> screen_time_command_line(const ScreenTimeRequest& request) {
  return {"uv",
          "run",
          "--quiet",
          "python",
          "screentime.py",
          "summary",
          "--days",
          std::to_string(clamp_screen_time_days(request.days)),
          "--date",
          request.date};
}

std::filesystem::path screen_time_script_dir(const std::filesystem::path& project_dir,
                                             const char* override_dir) {
  // An empty override is treated as unset.
  if (override_dir != nullptr && *override_dir != '\0') {
    return override_dir;
  }
  // Relative to the build-time project directory, not the process's current directory.
  return project_dir / "../../api/bridge";
}

Result<nlohmann::ordered_json> read_screen_time_outcome(const Result<ProcessOutcome>& outcome) {
  using Answer = Result<nlohmann::ordered_json>;
  if (!outcome.ok()) {
    return Answer::failure("failed to run Screen Time bridge: " + outcome.error());
  }
  const ProcessOutcome& ended = outcome.value();
  // timed_out is tested before the exit status, so a stopped script reports the time limit rather
  // than how it was ended.
  if (ended.timed_out) {
    return Answer::failure(kTookTooLong);
  }
  if (!ended.succeeded()) {
    // The script's trimmed error output becomes the text the page sees; the exit status is used
    // only when that output is empty.
    std::string explanation = trim_whitespace(decode_utf8_lossy(ended.error_output));
    if (!explanation.empty()) {
      return Answer::failure(std::move(explanation));
    }
    return Answer::failure("Screen Time bridge exited with " + ended.describe_status());
  }
  try {
    return parse_shallow(ended.standard_output);
  } catch (const nlohmann::json::exception& error) {
    // A syntax error, and also a number too large for a double (out_of_range).
    return Answer::failure(std::string{"invalid Screen Time bridge JSON: "} + error.what());
  } catch (const TooDeep&) {
    return Answer::failure("invalid Screen Time bridge JSON: nested deeper than " +
                           std::to_string(kMostScreenTimeNesting) + " levels");
  }
}

ScreenTimeRunner::ScreenTimeRunner(std::filesystem::path script_dir,
                                   std::chrono::milliseconds time_limit)
    : script_dir_{std::move(script_dir)}, time_limit_{time_limit} {}

Result<nlohmann::ordered_json> ScreenTimeRunner::summary(const ScreenTimeRequest& request) const {
  const auto called = std::chrono::steady_clock::now();
  // one_at_a_time_ is a shared pointer, so copies of the runner all wait on the same lock.
  std::unique_lock turn{*one_at_a_time_, std::defer_lock};
  // Waiting for an earlier run counts against the same limit; a wait that uses all of it fails
  // with the timeout text and never starts the script.
  if (!turn.try_lock_for(time_limit_)) {
    return Result<nlohmann::ordered_json>::failure(kTookTooLong);
  }
  // For example, a 60000 ms limit after a 45000 ms wait for the lock leaves 15000 ms for the
  // script itself.
  const auto left = time_limit_ - std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - called);
  return read_screen_time_outcome(
      run_to_completion(screen_time_command_line(request), script_dir_, left));
}

}  // namespace kova::host
