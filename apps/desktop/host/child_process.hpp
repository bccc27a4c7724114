#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "host/result.hpp"

namespace kova::host {

// How a finished child process ended, with everything it printed.
struct ProcessOutcome {
  bool exited = false;     // ended through exit(); otherwise a signal ended it
  bool timed_out = false;  // the host stopped it at its time limit
  int exit_code = 0;
  int signal = 0;
  std::string standard_output;
  std::string error_output;

  bool succeeded() const { return exited && exit_code == 0; }
  // "exit code 2" or "signal 9 (SIGKILL)".
  std::string describe_status() const;
};

// Runs `argv` (argv[0] looked up on PATH, no shell) in `directory` with the host's environment,
// standard input empty and closed, both outputs captured; blocks until the child has ended or
// `time_limit` has passed, when the child's whole process group is killed. Fails with the
// system's description when the program cannot be started.
Result<ProcessOutcome> run_to_completion(const std::vector<std::string>& argv,
                                         const std::filesystem::path& directory,
                                         std::chrono::milliseconds time_limit);

}  // namespace kova::host
