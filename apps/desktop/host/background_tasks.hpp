#pragma once

#include <functional>

namespace kova::host {

// The async runtime of the native commands: work that may block (the Screen Time script, the
// credential store) runs here, off the event-loop thread, so windows and the tray stay responsive.
class BackgroundTasks {
 public:
  virtual ~BackgroundTasks() = default;
  virtual void spawn(std::function<void()> task) = 0;
};

// One worker thread per task; overlapping commands run side by side.
class WorkerThreads : public BackgroundTasks {
 public:
  void spawn(std::function<void()> task) override;
};

}  // namespace kova::host
