#pragma once

// A shell that records every request in one ordered log, so tests can check what the host asked
// for and in which order. Any request can be made to fail by naming it in `failing`.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/shell.hpp"

namespace kova::host::testing {

// Entries look like "shell: build", "main: show", "app: create_tray".
struct CallLog {
  std::vector<std::string> calls;
  std::set<std::string> failing;

  // Records a request that cannot fail.
  void note(const std::string& call);
  // Records a request and fails it when it is listed in `failing`.
  Outcome attempt(const std::string& call);
};

// "1920x1080+0+0", the way the log names a monitor.
std::string describe(const Monitor& monitor);

class FakeWindow : public Window {
 public:
  // `monitor`: where the window opens (the shell's current display); nullopt when there is none.
  FakeWindow(WindowDescription description, CallLog& log, std::optional<Monitor> monitor);

  const std::string& label() const override { return description_.label; }
  Outcome show() override;
  Outcome hide() override;
  Outcome unminimize() override;
  Outcome focus() override;
  Outcome set_fullscreen(bool fullscreen) override;
  bool visible() const override { return visible_; }
  std::optional<Monitor> monitor() const override { return monitor_; }
  Outcome move_to(const Monitor& monitor) override;

  const WindowDescription& description() const { return description_; }
  // What the window manager or the user does: the window ends up on another monitor.
  void place_on(std::optional<Monitor> monitor) { monitor_ = monitor; }

 private:
  WindowDescription description_;
  CallLog& log_;
  bool visible_;
  std::optional<Monitor> monitor_;
};

struct FakeInvokeReply : InvokeReply {
  void resolve(nlohmann::ordered_json value) override { resolved = std::move(value); }
  void reject(std::string message) override { rejected = std::move(message); }

  std::optional<nlohmann::ordered_json> resolved;
  std::optional<std::string> rejected;
};

// A credential store in memory; `failing` makes every call fail.
class FakeCredentialStore : public CredentialStore {
 public:
  Result<std::optional<std::string>> read(std::string_view name) override;
  Outcome write(std::string_view name, std::string_view secret) override;
  Outcome remove(std::string_view name) override;

  std::map<std::string, std::string, std::less<>> entries;
  bool failing = false;
};

class FakeShell;

class FakeApp : public App, public AppHandle {
 public:
  FakeApp(FakeShell& shell, AppContext context);

  // Creates the configured windows, runs the setup step, delivers ready, then runs posted work
  // until an exit is requested or nothing is left; returns the requested exit code (0 if none).
  int run(RunEventHandler on_run_event) override;

  Window* find_window(std::string_view label) override;
  Result<Window*> create_window(const WindowDescription& description) override;
  Outcome create_tray(const TrayDescription& tray) override;
  void post_to_main_thread(std::function<void(AppHandle&)> work) override;
  void request_exit(int exit_code) override;
  Outcome open_external(const std::string& address) override;
  CredentialStore& credential_store() override { return credentials_; }
  std::vector<Monitor> monitors() override { return monitors_; }
  Result<Window*> create_cover(const CoverDescription& description) override;

  // What the desktop would do: a user closing a window, a second launch, a menu click, a page call.
  WindowEvent request_close(std::string_view label);
  void reopen();
  void click_menu_item(std::string_view menu_id);
  // Monitors plugged in or removed: the new list, then the monitors-changed event. Windows open on
  // the first monitor.
  void set_monitors(std::vector<Monitor> monitors);
  // A click or key on a window that takes no input of its own.
  void touch(std::string_view label);
  std::shared_ptr<FakeInvokeReply> invoke(InvokeRequest request);
  // What the loop does after run() returned: the posted work, in order, until none is left.
  void run_posted_work();

  FakeWindow* window(std::string_view label);
  const AppContext& context() const { return context_; }
  const std::optional<TrayDescription>& tray() const { return tray_; }

 private:
  FakeShell& shell_;
  AppContext context_;
  RunEventHandler on_run_event_;
  std::map<std::string, std::unique_ptr<FakeWindow>, std::less<>> windows_;
  std::optional<TrayDescription> tray_;
  std::vector<Monitor> monitors_;
  std::deque<std::function<void(AppHandle&)>> posted_;
  std::optional<int> exit_code_;
  FakeCredentialStore credentials_;
};

class FakeShell : public Shell {
 public:
  void add_notifications() override;
  void add_url_opener() override;
  void set_invoke_handler(InvokeHandler handler) override;
  void set_setup_step(SetupStep step) override;
  void set_menu_event_handler(MenuEventHandler handler) override;
  void set_window_event_handler(WindowEventHandler handler) override;
  Result<std::unique_ptr<App>> build(const AppContext& context) override;

  // The application of the last successful build. The shell keeps it, so tests can go on
  // driving it after run() returned.
  FakeApp* app() { return app_.get(); }

  CallLog log;

  InvokeHandler invoke_handler;
  SetupStep setup_step;
  MenuEventHandler menu_event_handler;
  WindowEventHandler window_event_handler;

 private:
  std::unique_ptr<FakeApp> app_;
};

}  // namespace kova::host::testing
