#include "host/app_events.hpp"

#include "host/main_window.hpp"

namespace kova::host {

void handle_window_event(AppHandle& /*app*/, Window& window, WindowEvent& event) {
  switch (event.kind) {
    case WindowEventKind::close_requested:
      event.prevent_close();
      // A window that cannot hide stays as it is; closing it would lose its page.
      (void)window.hide();
      break;
  }
}

void handle_run_event(AppHandle& app, RunEvent event) {
  switch (event) {
    case RunEvent::ready:
    case RunEvent::reopen:
      show_main_window(app);
      break;
  }
}

}  // namespace kova::host
