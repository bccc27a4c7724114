/*
 * Applies the start mode twice: before the build, a background launch marks the main window hidden
 * and unfocused; while running, the returned handler drops only the ready event in background
 * mode.
 */
#include "host/start_mode.hpp"

#include "host/app_config.hpp"
#include "host/app_events.hpp"

namespace kova::host {

void apply_start_mode(AppContext& context, StartMode mode) {
  if (mode == StartMode::window) {
    return;
  }
  for (WindowDescription& window : context.windows) {
    if (window.label == kMainWindowLabel) {
      window.visible = false;
      window.focused = false;
    }
  }
}

RunEventHandler run_event_handler(StartMode mode) {
  return [mode](AppHandle& app, RunEvent event) {
    if (event == RunEvent::ready && mode == StartMode::background) {
      return;
    }
    handle_run_event(app, event);
  };
}

}  // namespace kova::host
