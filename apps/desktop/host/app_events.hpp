#pragma once

#include "host/shell.hpp"

namespace kova::host {

// Every close request of every window becomes hiding, so windows and their pages live on; hiding
// the lock overlay hides its covers too, and a touch on a cover goes to the lock overlay.
void handle_window_event(AppHandle& app, Window& window, WindowEvent& event);

// The ready event and every reopen bring the main window to the front; a change of monitors
// re-covers them while the lock overlay shows.
void handle_run_event(AppHandle& app, RunEvent event);

}  // namespace kova::host
