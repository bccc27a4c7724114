#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/gtk/cover_window.hpp"
#include "shell/gtk/gtk_shell.hpp"
#include "shell/gtk/gtk_window.hpp"
#include "shell/gtk/secret_store.hpp"
#include "shell/gtk/tray_indicator.hpp"

namespace kova::shell::gtk {

// The built application: one GtkApplication registered under the application id, so a second
// launch activates this process (the reopen event) and then exits.
class GtkApp : public host::App, public host::AppHandle {
 public:
  GtkApp(GtkApplication* application, host::AppContext context, HostHandlers handlers,
         ShellOptions options);
  ~GtkApp() override;
  GtkApp(const GtkApp&) = delete;
  GtkApp& operator=(const GtkApp&) = delete;

  int run(host::RunEventHandler on_run_event) override;

  host::Window* find_window(std::string_view label) override;
  host::Result<host::Window*> create_window(const host::WindowDescription& description) override;
  host::Outcome create_tray(const host::TrayDescription& tray) override;
  void post_to_main_thread(std::function<void(host::AppHandle&)> work) override;
  void request_exit(int exit_code) override;
  host::Outcome open_external(const std::string& address) override;
  host::CredentialStore& credential_store() override { return credentials_; }
  std::vector<host::Monitor> monitors() override;
  host::Result<host::Window*> create_cover(const host::CoverDescription& description) override;

 private:
  static void on_activate(GApplication* application, gpointer self);
  void start();
  bool deliver_window_event(host::Window& window, host::WindowEventKind kind);
  // The monitors, and where each full-screen window of ours is: the host re-covers the desk when
  // either changes.
  struct DeskLayout {
    std::vector<host::Monitor> monitors;
    std::vector<std::optional<host::Monitor>> fullscreen_windows;
    bool operator==(const DeskLayout&) const = default;
  };
  DeskLayout desk_layout() const;
  // Monitors made with `xrandr --setmonitor` come and go without an event, and a window manager
  // may move a full-screen window to another monitor, so while a window covers a monitor the
  // layout is read again every second.
  void watch_monitors_closely();
  bool covers_a_monitor() const;
  static gboolean on_monitor_poll(gpointer self);
  static void on_monitors_changed(GdkScreen* screen, gpointer self);
  void report_desk_layout(DeskLayout layout);
  void log_page_load(const GtkHostWindow& window, const char* uri) const;
  void prepare_web_view(WebKitWebView* web_view, const std::string& label);

  GtkApplication* application_;
  host::AppContext context_;
  HostHandlers handlers_;
  ShellOptions options_;
  host::RunEventHandler on_run_event_;
  WebKitWebContext* web_context_ = nullptr;
  std::map<std::string, std::unique_ptr<host::Window>, std::less<>> windows_;
  // The windows made to fill a monitor: host windows created in full screen, and covers.
  std::vector<host::Window*> fullscreen_windows_;
  std::vector<host::Window*> covers_;
  DeskLayout known_layout_;
  guint monitor_poll_ = 0;
  std::unique_ptr<TrayIndicator> tray_;
  bool started_ = false;
  std::optional<int> exit_code_;
  SecretServiceStore credentials_;
};

}  // namespace kova::shell::gtk
