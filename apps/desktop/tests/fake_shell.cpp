/*
 * Implements the fake desktop shell for host tests. FakeShell keeps the handlers the host
 * registers; build makes a FakeApp that the shell goes on owning and hands out only a
 * RunningFakeApp wrapper, so tests can still drive the app after run returns. FakeApp and
 * FakeWindow turn requests into CallLog entries through attempt, which fails any entry named in
 * failing. Window visibility, monitor, tray and window creation change only when the attempt
 * succeeds. Posted work waits in a queue until run or run_posted_work drains it.
 */
#include "tests/fake_shell.hpp"

namespace kova::host::testing {
namespace {

// What build() hands out: runs the shell's FakeApp without owning it.
class RunningFakeApp : public App {
 public:
  explicit RunningFakeApp(FakeApp& app) : app_{app} {}
  // Only forwards; destroying the unique_ptr from build leaves the FakeApp alive in the shell.
  int run(RunEventHandler on_run_event) override { return app_.run(std::move(on_run_event)); }

 private:
  FakeApp& app_;
};

}  // namespace

void CallLog::note(const std::string& call) { calls.push_back(call); }

// The call is logged even when it fails, so tests see failed attempts in order.
Outcome CallLog::attempt(const std::string& call) {
  calls.push_back(call);
  if (failing.contains(call)) {
    return Outcome::failure(call + " failed");
  }
  return Outcome::success();
}

// failing wins over any stored entry. A missing name is a success holding nullopt, not an error.
Result<std::optional<std::string>> FakeCredentialStore::read(std::string_view name) {
  if (failing) {
    return Result<std::optional<std::string>>::failure("the store is locked");
  }
  auto found = entries.find(name);
  return found == entries.end() ? std::nullopt : std::optional<std::string>{found->second};
}

Outcome FakeCredentialStore::write(std::string_view name, std::string_view secret) {
  if (failing) {
    return Outcome::failure("the store is locked");
  }
  entries.insert_or_assign(std::string{name}, std::string{secret});
  return Outcome::success();
}

// Removing a missing name still succeeds, so deleting twice is fine.
Outcome FakeCredentialStore::remove(std::string_view name) {
  if (failing) {
    return Outcome::failure("the store is locked");
  }
  if (auto found = entries.find(name); found != entries.end()) {
    entries.erase(found);
  }
  return Outcome::success();
}

// Width 1920, height 1080, x 0 and y 0 give "1920x1080+0+0".
std::string describe(const Monitor& monitor) {
  return std::to_string(monitor.width) + "x" + std::to_string(monitor.height) + "+" +
         std::to_string(monitor.x) + "+" + std::to_string(monitor.y);
}

FakeWindow::FakeWindow(WindowDescription description, CallLog& log, std::optional<Monitor> monitor)
    : description_{std::move(description)},
      log_{log},
      visible_{description_.visible},
      monitor_{monitor} {}

Outcome FakeWindow::move_to(const Monitor& monitor) {
  Outcome outcome = log_.attempt(label() + ": move to " + describe(monitor));
  if (outcome.ok()) {
    monitor_ = monitor;
  }
  return outcome;
}

Outcome FakeWindow::show() {
  Outcome outcome = log_.attempt(label() + ": show");
  // Visibility turns on only when show succeeded and is never cleared here. hide mirrors this,
  // clearing visibility only on success.
  visible_ = visible_ || outcome.ok();
  return outcome;
}

Outcome FakeWindow::hide() {
  Outcome outcome = log_.attempt(label() + ": hide");
  visible_ = visible_ && !outcome.ok();
  return outcome;
}

Outcome FakeWindow::unminimize() { return log_.attempt(label() + ": unminimize"); }

Outcome FakeWindow::focus() { return log_.attempt(label() + ": focus"); }

Outcome FakeWindow::set_fullscreen(bool fullscreen) {
  return log_.attempt(label() + (fullscreen ? ": fullscreen" : ": leave fullscreen"));
}

FakeApp::FakeApp(FakeShell& shell, AppContext context)
    : shell_{shell}, context_{std::move(context)} {}

// A failed setup step is logged and returns 1 without delivering ready. Window creation failures
// here are ignored.
int FakeApp::run(RunEventHandler on_run_event) {
  shell_.log.note("app: run");
  // Stored before setup, so events raised during setup, such as set_monitors, reach the handler.
  on_run_event_ = std::move(on_run_event);
  for (const WindowDescription& description : context_.windows) {
    (void)create_window(description);
  }
  if (shell_.setup_step) {
    if (Outcome setup = shell_.setup_step(*this); !setup.ok()) {
      shell_.log.note("app: setup failed: " + setup.error());
      return 1;
    }
  }
  on_run_event_(*this, RunEvent::ready);
  run_posted_work();
  return exit_code_.value_or(0);
}

void FakeApp::run_posted_work() {
  // Stops as soon as an exit is requested, leaving the rest queued. Each item is moved out and
  // popped before running, so it can post more work, which this same loop then runs.
  while (!exit_code_ && !posted_.empty()) {
    auto work = std::move(posted_.front());
    posted_.pop_front();
    work(*this);
  }
}

Window* FakeApp::find_window(std::string_view label) { return window(label); }

FakeWindow* FakeApp::window(std::string_view label) {
  auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.get();
}

// A duplicate label fails without logging anything. A logged failure creates nothing. New windows
// open on the first monitor, or on none if there are none.
Result<Window*> FakeApp::create_window(const WindowDescription& description) {
  if (windows_.contains(description.label)) {
    return Result<Window*>::failure("a window labelled " + description.label + " already exists");
  }
  if (Outcome created = shell_.log.attempt("app: create_window " + description.label);
      !created.ok()) {
    return Result<Window*>::failure(created.error());
  }
  auto window = std::make_unique<FakeWindow>(
      description, shell_.log,
      monitors_.empty() ? std::nullopt : std::optional<Monitor>{monitors_.front()});
  Window* created = window.get();
  windows_[description.label] = std::move(window);
  return created;
}

// A cover is logged with its monitor and made as an undecorated, fullscreen, always-on-top window
// that does not take focus, placed on its own monitor rather than the first.
Result<Window*> FakeApp::create_cover(const CoverDescription& description) {
  if (windows_.contains(description.label)) {
    return Result<Window*>::failure("a window labelled " + description.label + " already exists");
  }
  if (Outcome created = shell_.log.attempt("app: create_cover " + description.label + " on " +
                                           describe(description.monitor));
      !created.ok()) {
    return Result<Window*>::failure(created.error());
  }
  WindowDescription window;
  window.label = description.label;
  window.title = description.title;
  window.decorations = false;
  window.fullscreen = true;
  window.always_on_top = true;
  window.focused = false;
  auto cover = std::make_unique<FakeWindow>(std::move(window), shell_.log, description.monitor);
  Window* created = cover.get();
  windows_[description.label] = std::move(cover);
  return created;
}

// Before run has stored a handler, only the list changes and no event is sent.
void FakeApp::set_monitors(std::vector<Monitor> monitors) {
  monitors_ = std::move(monitors);
  if (on_run_event_) {
    on_run_event_(*this, RunEvent::monitors_changed);
  }
}

// Delivered only for an existing label and when a window event handler is set; otherwise nothing
// happens.
void FakeApp::touch(std::string_view label) {
  WindowEvent event{.kind = WindowEventKind::touched};
  FakeWindow* target = window(label);
  if (target != nullptr && shell_.window_event_handler) {
    shell_.window_event_handler(*this, *target, event);
  }
}

Outcome FakeApp::create_tray(const TrayDescription& tray) {
  Outcome outcome = shell_.log.attempt("app: create_tray");
  if (outcome.ok()) {
    tray_ = tray;
  }
  return outcome;
}

void FakeApp::post_to_main_thread(std::function<void(AppHandle&)> work) {
  posted_.push_back(std::move(work));
}

Outcome FakeApp::open_external(const std::string& address) {
  return shell_.log.attempt("app: open_external " + address);
}

void FakeApp::request_exit(int exit_code) {
  shell_.log.note("app: exit " + std::to_string(exit_code));
  exit_code_ = exit_code;
}

// The event is returned after the handler ran. An unknown label or a missing handler returns it
// untouched.
WindowEvent FakeApp::request_close(std::string_view label) {
  WindowEvent event{.kind = WindowEventKind::close_requested};
  FakeWindow* target = window(label);
  if (target != nullptr && shell_.window_event_handler) {
    shell_.window_event_handler(*this, *target, event);
  }
  return event;
}

// Calls the stored handler directly, so run must have been called first.
void FakeApp::reopen() { on_run_event_(*this, RunEvent::reopen); }

void FakeApp::click_menu_item(std::string_view menu_id) {
  if (shell_.menu_event_handler) {
    shell_.menu_event_handler(*this, menu_id);
  }
}

// With no invoke handler, the reply comes back neither resolved nor rejected.
std::shared_ptr<FakeInvokeReply> FakeApp::invoke(InvokeRequest request) {
  auto reply = std::make_shared<FakeInvokeReply>();
  if (shell_.invoke_handler) {
    shell_.invoke_handler(*this, request, reply);
  }
  return reply;
}

void FakeShell::add_notifications() { log.note("shell: add_notifications"); }

void FakeShell::add_url_opener() { log.note("shell: add_url_opener"); }

void FakeShell::set_invoke_handler(InvokeHandler handler) {
  log.note("shell: set_invoke_handler");
  invoke_handler = std::move(handler);
}

void FakeShell::set_setup_step(SetupStep step) {
  log.note("shell: set_setup_step");
  setup_step = std::move(step);
}

void FakeShell::set_menu_event_handler(MenuEventHandler handler) {
  log.note("shell: set_menu_event_handler");
  menu_event_handler = std::move(handler);
}

void FakeShell::set_window_event_handler(WindowEventHandler handler) {
  log.note("shell: set_window_event_handler");
  window_event_handler = std::move(handler);
}

// A failed "shell: build" leaves app_ as it was. A successful build replaces any earlier app.
Result<std::unique_ptr<App>> FakeShell::build(const AppContext& context) {
  if (Outcome built = log.attempt("shell: build"); !built.ok()) {
    return Result<std::unique_ptr<App>>::failure(built.error());
  }
  app_ = std::make_unique<FakeApp>(*this, context);
  return Result<std::unique_ptr<App>>{std::make_unique<RunningFakeApp>(*app_)};
}

}  // namespace kova::host::testing
