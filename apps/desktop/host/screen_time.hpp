#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/child_process.hpp"
#include "host/result.hpp"

namespace kova::host {

// The page's request for the local Screen Time summary; `days` as the page sent it (0..255).
struct ScreenTimeRequest {
  std::string date;
  std::optional<int> days;
};

// Absent means a week; the script covers 1 to 30 days.
int clamp_screen_time_days(std::optional<int> days);

// "uv run --quiet python screentime.py summary --days N --date D", one argument each.
std::vector<std::string> screen_time_command_line(const ScreenTimeRequest& request);

// Where the Screen Time script lives: `override_dir` when set and not empty, else the host
// project's build-time directory followed by "../../api/bridge".
std::filesystem::path screen_time_script_dir(const std::filesystem::path& project_dir,
                                             const char* override_dir);

// The summary is a few levels deep; a document nested deeper than this is refused unread.
inline constexpr int kMostScreenTimeNesting = 64;
inline constexpr std::chrono::milliseconds kScreenTimeLimit{60'000};

// The command's answer from the way the script ended: its JSON document or the error text.
Result<nlohmann::ordered_json> read_screen_time_outcome(const Result<ProcessOutcome>& outcome);

// Runs the script to completion on the calling thread (a worker: it blocks while the script runs).
// One script runs at a time; a run, its wait for the one before included, ends at `time_limit`.
class ScreenTimeRunner {
 public:
  explicit ScreenTimeRunner(std::filesystem::path script_dir,
                            std::chrono::milliseconds time_limit = kScreenTimeLimit);

  Result<nlohmann::ordered_json> summary(const ScreenTimeRequest& request) const;

  const std::filesystem::path& script_dir() const { return script_dir_; }

 private:
  std::filesystem::path script_dir_;
  std::chrono::milliseconds time_limit_;
  std::shared_ptr<std::timed_mutex> one_at_a_time_ = std::make_shared<std::timed_mutex>();
};

}  // namespace kova::host
