#include "host/app_events.hpp"

#include "host/lock_covers.hpp"
#include "host/main_window.hpp"
#include "host/overlays.hpp"

namespace kova::host {

void handle_window_event(AppHandle& app, Window& window, WindowEvent& event) {
  switch (event.kind) {
    case WindowEventKind::close_requested:
      event.prevent_close();
      // A window that cannot hide stays as it is; closing it would lose its page.
      (void)window.hide();
      // "Release for now" releases every monitor.
      if (window.label() == overlay_description(Overlay::lock).label) {
        hide_lock_covers(app);
      }
      break;
    case WindowEventKind::touched:
      if (is_lock_cover(window.label())) {
        focus_lock_overlay(app);
      }
      break;
  }
}

void handle_run_event(AppHandle& app, RunEvent event) {
  switch (event) {
    case RunEvent::ready:
    case RunEvent::reopen:
      show_main_window(app);
      break;
    case RunEvent::monitors_changed:
      cover_other_monitors(app);
      break;
  }
}

}  // namespace kova::host
