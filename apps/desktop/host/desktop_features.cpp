/*
 * Wires the command dispatcher, the tray setup step and the menu-event handler into the shell. The
 * Screen Time directory comes from KOVA_SCREENTIME_DIR when it is set and non-empty, else from the
 * build-time project directory.
 */
#include "host/desktop_features.hpp"

#include <cstdlib>
#include <memory>

#include "host/background_tasks.hpp"
#include "host/command_dispatcher.hpp"
#include "host/tray.hpp"

namespace kova::host {

void register_desktop_features(Shell& shell, const AppContext& context) {
  ScreenTimeRunner screen_time{
      screen_time_script_dir(KOVA_PROJECT_DIR, std::getenv("KOVA_SCREENTIME_DIR"))};
  shell.set_invoke_handler(
      CommandDispatcher{std::make_shared<WorkerThreads>(), std::move(screen_time)});
  shell.set_setup_step(tray_setup_step(context));
  shell.set_menu_event_handler(handle_menu_event);
}

}  // namespace kova::host
