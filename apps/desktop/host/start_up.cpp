/*
 * Wires the host into a shell in a fixed order (extensions, the caller's parts, the window-event
 * handler), then builds from a copy of the context adjusted for the start mode and runs the loop.
 */
#include "host/start_up.hpp"

#include "host/app_events.hpp"

namespace kova::host {

int run(Shell& shell, const AppContext& context, const RegisterParts& register_parts,
        StartMode mode) {
  shell.add_notifications();
  shell.add_url_opener();
  if (register_parts) {
    register_parts(shell);
  }
  shell.set_window_event_handler(handle_window_event);

  // The context is const, so the start mode changes a copy.
  AppContext started = context;
  apply_start_mode(started, mode);
  Result<std::unique_ptr<App>> app = shell.build(started);
  if (!app.ok()) {
    throw StartupError{"failed to build the application: " + app.error()};
  }
  return app.value()->run(run_event_handler(mode));
}

}  // namespace kova::host
