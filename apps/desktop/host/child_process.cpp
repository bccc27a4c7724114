/*
 * Runs a program without a shell and collects both of its outputs under a deadline.
 * run_to_completion opens two close-on-exec pipes and spawns the child in a new process group,
 * with standard input from /dev/null and the pipes' write ends as stdout and stderr. It then
 * closes the parent's write ends so end-of-file can arrive. drain polls both read ends until both
 * close or the deadline passes, when the whole group is killed, and waitpid turns the status into
 * a ProcessOutcome. Descriptor owns every pipe end and closes it on each return path.
 */
#include "host/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace kova::host {
namespace {

std::string system_error_text(int error) { return std::strerror(error); }

// Closes its descriptor when it goes out of scope, so no path leaks one.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_{fd} {}
  // A move leaves the source at -1, so exactly one object closes the descriptor; copies and
  // assignment are deleted for the same reason.
  Descriptor(Descriptor&& other) noexcept : fd_{std::exchange(other.fd_, -1)} {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = -1;
  }

 private:
  int fd_;
};

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

Result<Pipe> open_pipe() {
  std::array<int, 2> fds{};
  // O_CLOEXEC keeps these ends out of the child; the child still gets stdout and stderr because
  // the dup2 copies made by the file actions do not carry the flag.
  if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
    return Result<Pipe>::failure(system_error_text(errno));
  }
  return Pipe{Descriptor{fds[0]}, Descriptor{fds[1]}};
}

// Reads both outputs together until both are closed, so a child that fills one pipe while the host
// waits on the other cannot stall. Returns false when the deadline came first.
bool drain(int output_fd, int error_fd, std::string& output, std::string& error_text,
           std::chrono::steady_clock::time_point deadline) {
  std::array<pollfd, 2> watched{pollfd{output_fd, POLLIN, 0}, pollfd{error_fd, POLLIN, 0}};
  std::array<std::string*, 2> sinks{&output, &error_text};
  int open_count = 2;
  std::array<char, 65536> buffer{};
  while (open_count > 0) {
    // Rounding up means a remainder below one millisecond still counts as time left instead of
    // being read as the deadline.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    // EINTR retries with a freshly computed timeout. Any other poll error returns true, as if
    // draining had finished, so the child is not killed.
    if (::poll(watched.data(), watched.size(), static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return true;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
      // A retired entry has fd -1, which poll also ignores.
      if (watched[i].fd < 0 || watched[i].revents == 0) {
        continue;
      }
      ssize_t count = ::read(watched[i].fd, buffer.data(), buffer.size());
      if (count > 0) {
        sinks[i]->append(buffer.data(), static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        watched[i].fd = -1;
        --open_count;
      }
    }
  }
  return true;
}

}  // namespace

std::string ProcessOutcome::describe_status() const {
  if (exited) {
    return "exit code " + std::to_string(exit_code);
  }
  // For an unknown signal number the name is null and only the number is shown.
  const char* name = ::sigabbrev_np(signal);
  return "signal " + std::to_string(signal) + (name ? " (SIG" + std::string{name} + ")" : "");
}

Result<ProcessOutcome> run_to_completion(const std::vector<std::string>& argv,
                                         const std::filesystem::path& directory,
                                         std::chrono::milliseconds time_limit) {
  using Failure = Result<ProcessOutcome>;
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  auto output = open_pipe();
  auto errors = open_pipe();
  if (!output.ok() || !errors.ok()) {
    return Failure::failure(output.ok() ? errors.error() : output.error());
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output.value().write_end.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors.value().write_end.get(), STDERR_FILENO);
  // The change of directory applies in the child only.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  std::vector<char*> arguments;
  for (const std::string& argument : argv) {
    // The pointers borrow argv's own strings, so argv must stay alive until the spawn call; the
    // const_cast only fits posix_spawn's signature.
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);

  // Its own process group, so a stop at the time limit reaches whatever it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's pid its group id, which is what kill(-child) below relies on.
  posix_spawnattr_setpgroup(&attributes, 0);

  pid_t child = 0;
  int spawn_error =
      ::posix_spawnp(&child, arguments[0], &actions, &attributes, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent's copies of the write ends must close here; otherwise the pipes never report end of
  // file and drain would run until the deadline.
  output.value().write_end.reset();
  errors.value().write_end.reset();
  // The file actions, the attributes and the write ends are released before this check, so a
  // failed spawn leaks none of them.
  if (spawn_error != 0) {
    return Failure::failure(system_error_text(spawn_error));
  }

  ProcessOutcome outcome;
  if (!drain(output.value().read_end.get(), errors.value().read_end.get(), outcome.standard_output,
             outcome.error_output, deadline)) {
    ::kill(-child, SIGKILL);
    outcome.timed_out = true;
  }
  // The wait also follows a kill at the time limit, so the killed child is reaped and its signal
  // is reported.
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return Failure::failure(system_error_text(errno));
    }
  }
  outcome.exited = WIFEXITED(status);
  // exit_code is 0 unless the child exited, and signal is 0 unless a signal ended it.
  outcome.exit_code = outcome.exited ? WEXITSTATUS(status) : 0;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return outcome;
}

}  // namespace kova::host
