#pragma once

#include <memory>
#include <string>

#include "host/app_config.hpp"
#include "host/command_dispatcher.hpp"
#include "host/start_up.hpp"
#include "tests/fake_shell.hpp"

namespace kova::host::testing {

// Background work done at once on the calling thread, so a test sees each answer when the call
// returns.
class InlineTasks : public BackgroundTasks {
 public:
  void spawn(std::function<void()> task) override { task(); }
};

// The host started on the fake shell with its main window and the command dispatcher, the log
// cleared after start-up. The Screen Time script directory does not exist.
class DesktopTestApp {
 public:
  DesktopTestApp() {
    shell.set_invoke_handler(CommandDispatcher{std::make_shared<InlineTasks>(),
                                               ScreenTimeRunner{"/nonexistent/kova/bridge"}});
    AppContext context;
    context.windows = {main_window_description()};
    (void)run(shell, context);
    app = shell.app();
    shell.log.calls.clear();
  }

  // One page call from `window_label`, with every turn of the loop it started run.
  std::shared_ptr<FakeInvokeReply> invoke(std::string command,
                                          nlohmann::json arguments = nlohmann::json::object(),
                                          std::string window_label = "main",
                                          std::string origin = std::string{kAppOrigin}) {
    auto reply = app->invoke({.window_label = std::move(window_label),
                              .origin = std::move(origin),
                              .command = std::move(command),
                              .arguments = std::move(arguments)});
    app->run_posted_work();
    return reply;
  }

  FakeShell shell;
  FakeApp* app = nullptr;
};

}  // namespace kova::host::testing
