#include "host/start_up.hpp"

#include "host/app_events.hpp"

namespace kova::host {

int run(Shell& shell, const AppContext& context, const RegisterParts& register_parts) {
  shell.add_notifications();
  shell.add_url_opener();
  if (register_parts) {
    register_parts(shell);
  }
  shell.set_window_event_handler(handle_window_event);

  Result<std::unique_ptr<App>> app = shell.build(context);
  if (!app.ok()) {
    throw StartupError{"failed to build the application: " + app.error()};
  }
  return app.value()->run(handle_run_event);
}

}  // namespace kova::host
