#pragma once

#include <memory>

#include "host/background_tasks.hpp"
#include "host/screen_time.hpp"
#include "host/shell.hpp"

namespace kova::host {

// Answers every invoke of every page: the native commands, the session-token commands and the
// page operations of the permission set. Calls from any origin but the app's own are refused, and
// unknown names and bad arguments get the shell's own failure, so a page's promise never hangs.
class CommandDispatcher {
 public:
  CommandDispatcher(std::shared_ptr<BackgroundTasks> tasks, ScreenTimeRunner screen_time);

  void operator()(AppHandle& app, const InvokeRequest& request,
                  std::shared_ptr<InvokeReply> reply) const;

 private:
  std::shared_ptr<BackgroundTasks> tasks_;
  std::shared_ptr<const ScreenTimeRunner> screen_time_;
};

}  // namespace kova::host
