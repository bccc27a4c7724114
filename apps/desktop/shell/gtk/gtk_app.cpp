/*
 * Runs the application on GTK. The constructor hooks the activate signal, and run() hands control
 * to the GLib main loop. The first activation builds the shared web context, the described windows
 * and the setup step, then reports ready; later activations report reopen. Windows and covers
 * share one map keyed by label, while the full-screen windows and covers are also listed so the
 * monitor layout is polled each second while one is visible. Layout changes, whether from the
 * screen's signal or from the poll, are stored in known_layout_ and reported as monitors_changed
 * once started.
 */
#include "shell/gtk/gtk_app.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "host/app_config.hpp"
#include "shell/gtk/app_scheme.hpp"
#include "shell/gtk/geolocation.hpp"
#include "shell/gtk/invoke_channel.hpp"
#include "shell/gtk/monitors.hpp"
#include "shell/gtk/page_hosting.hpp"

namespace kova::shell::gtk {
namespace {

// Allocated once per posted job and deleted by the idle source's destroy notify when the source is
// removed.
struct PostedWork {
  host::AppHandle* app;
  std::function<void(host::AppHandle&)> work;
};

}  // namespace

GtkApp::GtkApp(GtkApplication* application, host::AppContext context, HostHandlers handlers,
               ShellOptions options)
    : application_{application},
      context_{std::move(context)},
      handlers_{std::move(handlers)},
      options_{options} {
  g_signal_connect(application_, "activate", G_CALLBACK(on_activate), this);
}

// The poll and the screen handler are detached first so neither calls back into this object while
// it is torn down. The tray and windows go before the web context their views were made with, and
// the application reference handed over by the shell is released last.
GtkApp::~GtkApp() {
  if (monitor_poll_ != 0) {
    g_source_remove(monitor_poll_);
  }
  if (GdkScreen* screen = gdk_screen_get_default(); screen != nullptr) {
    g_signal_handlers_disconnect_by_data(screen, this);
  }
  tray_.reset();
  windows_.clear();
  if (web_context_ != nullptr) {
    g_object_unref(web_context_);
  }
  g_object_unref(application_);
}

int GtkApp::run(host::RunEventHandler on_run_event) {
  on_run_event_ = std::move(on_run_event);
  // A login start while Kova already runs must not pull its window up.
  if (options_.background && g_application_get_is_remote(G_APPLICATION(application_))) {
    return 0;
  }
  // In a second launch this only asks the running instance to activate, then returns 0.
  const int status = g_application_run(G_APPLICATION(application_), 0, nullptr);
  // An exit code set through request_exit wins over the loop's own status; for example, a window
  // that cannot be created in start() makes run return 1.
  return exit_code_.value_or(status);
}

void GtkApp::on_activate(GApplication* /*application*/, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  // A second launch forwards its activation to this process, so only the first activation builds
  // anything; later ones only report reopen.
  if (app->started_) {
    app->on_run_event_(*app, host::RunEvent::reopen);
    return;
  }
  app->started_ = true;
  app->start();
}

void GtkApp::start() {
  web_context_ = webkit_web_context_new();
  keep_cookies_on_disk(web_context_, context_.identity.identifier);
  register_app_scheme(web_context_, *context_.assets);
  // The variable is read only here. When it is unset or unreadable, the result is nullopt and
  // positions come from the system's location service.
  serve_positions(web_context_, context_.identity.identifier,
                  parse_fixed_position(std::getenv("KOVA_TEST_POSITION")));
  if (handlers_.notifications) {
    grant_app_notifications(web_context_);
  }
  if (options_.automation) {
    // The main window is looked up on every call rather than captured, because it is created only
    // further down.
    allow_automation(web_context_, context_.identity, [this]() -> WebKitWebView* {
      auto* main = static_cast<GtkHostWindow*>(find_window(host::kMainWindowLabel));
      return main != nullptr ? main->web_view() : nullptr;
    });
  }
  if (GdkScreen* screen = gdk_screen_get_default(); screen != nullptr) {
    g_signal_connect(screen, "monitors-changed", G_CALLBACK(on_monitors_changed), this);
  }
  // The first failure stops start-up: request_exit(1) quits the loop, and neither the setup step
  // nor the ready event runs.
  for (const host::WindowDescription& description : context_.windows) {
    if (host::Result<host::Window*> created = create_window(description); !created.ok()) {
      std::cerr << "kova: cannot create the window " << description.label << ": " << created.error()
                << '\n';
      request_exit(1);
      return;
    }
  }
  // Runs after every described window exists, so the setup step can find them by label.
  if (handlers_.setup) {
    if (host::Outcome setup = handlers_.setup(*this); !setup.ok()) {
      std::cerr << "kova: start-up failed: " << setup.error() << '\n';
      request_exit(1);
      return;
    }
  }
  on_run_event_(*this, host::RunEvent::ready);
}

host::Window* GtkApp::find_window(std::string_view label) {
  auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.get();
}

host::Result<host::Window*> GtkApp::create_window(const host::WindowDescription& description) {
  // web_context_ is created only in start(), so any call before the first activation fails.
  if (web_context_ == nullptr) {
    return host::Result<host::Window*>::failure("windows can be created once the loop runs");
  }
  // Windows and covers share one map, so a label must be unique across both.
  if (find_window(description.label) != nullptr) {
    return host::Result<host::Window*>::failure("a window labelled " + description.label +
                                                " already exists");
  }
  auto window = std::make_unique<GtkHostWindow>(
      application_, web_context_, description,
      [this](GtkHostWindow& closing) {
        return deliver_window_event(closing, host::WindowEventKind::close_requested);
      },
      [this](const GtkHostWindow& loaded, const char* uri) { log_page_load(loaded, uri); },
      [this, &description](WebKitWebView* view) { prepare_web_view(view, description.label); });
  host::Window* created = window.get();
  windows_.emplace(description.label, std::move(window));
  // Each full-screen window joins fullscreen_windows_, where desk_layout records which monitor it
  // is on.
  if (description.fullscreen) {
    fullscreen_windows_.push_back(created);
  }
  return created;
}

host::Result<host::Window*> GtkApp::create_cover(const host::CoverDescription& description) {
  if (find_window(description.label) != nullptr) {
    return host::Result<host::Window*>::failure("a window labelled " + description.label +
                                                " already exists");
  }
  auto cover = std::make_unique<GtkCoverWindow>(
      description, [this](GtkCoverWindow& touched, host::WindowEventKind kind) {
        (void)deliver_window_event(touched, kind);
      });
  host::Window* created = cover.get();
  windows_.emplace(description.label, std::move(cover));
  // Covers keep the poll alive through covers_a_monitor, but they are not part of the layout's
  // full-screen list.
  covers_.push_back(created);
  return created;
}

std::vector<host::Monitor> GtkApp::monitors() {
  // Records the layout the caller is about to see as the known one, so the poll reports only
  // changes made after this read.
  known_layout_ = desk_layout();
  watch_monitors_closely();
  return known_layout_.monitors;
}

GtkApp::DeskLayout GtkApp::desk_layout() const {
  DeskLayout layout{.monitors = desktop_monitors(gdk_display_get_default()),
                    .fullscreen_windows = {}};
  // Adds one entry per full-screen window, in creation order: its monitor, or nullopt while it is
  // hidden. Hiding or showing such a window therefore also counts as a layout change.
  for (const host::Window* window : fullscreen_windows_) {
    layout.fullscreen_windows.push_back(window->visible() ? window->monitor() : std::nullopt);
  }
  return layout;
}

void GtkApp::watch_monitors_closely() {
  // A zero id means no poll is running, so at most one timeout source exists at a time.
  if (monitor_poll_ == 0) {
    monitor_poll_ = g_timeout_add_seconds(1, on_monitor_poll, this);
  }
}

bool GtkApp::covers_a_monitor() const {
  const auto shown = [](const host::Window* window) { return window->visible(); };
  return std::any_of(fullscreen_windows_.begin(), fullscreen_windows_.end(), shown) ||
         std::any_of(covers_.begin(), covers_.end(), shown);
}

gboolean GtkApp::on_monitor_poll(gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  // When nothing visible fills a monitor, the poll removes itself and clears its id, so
  // watch_monitors_closely can start it again later.
  if (!app->covers_a_monitor()) {
    app->monitor_poll_ = 0;
    return G_SOURCE_REMOVE;
  }
  if (DeskLayout layout = app->desk_layout(); layout != app->known_layout_) {
    app->report_desk_layout(std::move(layout));
  }
  return G_SOURCE_CONTINUE;
}

void GtkApp::on_monitors_changed(GdkScreen* /*screen*/, gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  // The screen's signal is reported without comparing it against the known layout.
  app->report_desk_layout(app->desk_layout());
}

void GtkApp::report_desk_layout(DeskLayout layout) {
  known_layout_ = std::move(layout);
  // Layouts read before start-up or before run() are still stored, but nothing is reported for
  // them.
  if (started_ && on_run_event_) {
    on_run_event_(*this, host::RunEvent::monitors_changed);
  }
}

host::Outcome GtkApp::create_tray(const host::TrayDescription& tray) {
  auto created =
      TrayIndicator::create(context_.identity.identifier, tray, [this](std::string_view menu_id) {
        if (handlers_.menu_event) {
          handlers_.menu_event(*this, menu_id);
        }
      });
  if (!created.ok()) {
    return host::Outcome::failure(created.error());
  }
  // Replaces any tray created earlier.
  tray_ = std::move(created.value());
  return host::Outcome::success();
}

void GtkApp::post_to_main_thread(std::function<void(host::AppHandle&)> work) {
  // An idle source always waits for the next turn of the loop, even when posted from it.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* posted = static_cast<PostedWork*>(data);
        // Runs the job exactly once with this app as its handle; returning G_SOURCE_REMOVE then
        // triggers the destroy notify that deletes it.
        posted->work(*posted->app);
        return G_SOURCE_REMOVE;
      },
      new PostedWork{this, std::move(work)},
      [](gpointer data) { delete static_cast<PostedWork*>(data); });
}

void GtkApp::request_exit(int exit_code) {
  // The code is kept for run() to return; quitting takes effect once control returns to the main
  // loop.
  exit_code_ = exit_code;
  g_application_quit(G_APPLICATION(application_));
}

host::Outcome GtkApp::open_external(const std::string& address) {
  return open_with_system(address);
}

// Called for each host window's view before its first page load, so these policies apply from the
// very first request.
void GtkApp::prepare_web_view(WebKitWebView* web_view, const std::string& label) {
  keep_on_app_origin(web_view, handlers_.url_opener);
  allow_app_positions(web_view);
  if (label == host::kMainWindowLabel) {
    keep_timers_punctual_when_hidden(web_view);
  }
  if (handlers_.invoke) {
    attach_invoke_channel(
        webkit_web_view_get_user_content_manager(web_view), label,
        [this](const host::InvokeRequest& request, std::shared_ptr<host::InvokeReply> reply) {
          handlers_.invoke(*this, request, std::move(reply));
        });
  }
}

// close_prevented starts out false, so without a handler, or when the handler leaves it alone, the
// close goes ahead.
bool GtkApp::deliver_window_event(host::Window& window, host::WindowEventKind kind) {
  host::WindowEvent event{.kind = kind};
  if (handlers_.window_event) {
    handlers_.window_event(*this, window, event);
  }
  return event.close_prevented;
}

void GtkApp::log_page_load(const GtkHostWindow& window, const char* uri) const {
  if (options_.log_page_loads) {
    // A null URI prints as an empty text.
    std::cerr << "kova: page loaded in window " << window.label() << ": "
              << (uri != nullptr ? uri : "") << std::endl;
  }
}

}  // namespace kova::shell::gtk
