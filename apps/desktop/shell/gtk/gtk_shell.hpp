#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/shell.hpp"

namespace kova::shell::gtk {

struct ShellOptions {
  // Prints one line to stderr each time a window's page finishes loading (used by the tests and
  // the start-up benchmark to see loads and reloads from outside).
  bool log_page_loads = false;
  // Lets WebDriver (WebKitWebDriver) drive the windows; off unless asked for.
  bool automation = false;
  // Started for the tray only: a second launch like this one leaves the running Kova alone.
  bool background = false;
};

// The handlers the host registered before building.
struct HostHandlers {
  host::InvokeHandler invoke;
  host::SetupStep setup;
  host::MenuEventHandler menu_event;
  host::WindowEventHandler window_event;
  bool notifications = false;
  bool url_opener = false;
};

// The application builder on GTK 3 + WebKitGTK 4.1.
class GtkShell : public host::Shell {
 public:
  explicit GtkShell(ShellOptions options) : options_{options} {}

  void add_notifications() override { handlers_.notifications = true; }
  void add_url_opener() override { handlers_.url_opener = true; }
  void set_invoke_handler(host::InvokeHandler handler) override;
  void set_setup_step(host::SetupStep step) override;
  void set_menu_event_handler(host::MenuEventHandler handler) override;
  void set_window_event_handler(host::WindowEventHandler handler) override;
  host::Result<std::unique_ptr<host::App>> build(const host::AppContext& context) override;

 private:
  ShellOptions options_;
  HostHandlers handlers_;
};

}  // namespace kova::shell::gtk
