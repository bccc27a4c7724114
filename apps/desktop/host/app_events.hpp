#pragma once

#include "host/shell.hpp"

namespace kova::host {

// Every close request of every window becomes hiding, so windows and their pages live on.
void handle_window_event(AppHandle& app, Window& window, WindowEvent& event);

// The ready event and every reopen bring the main window to the front.
void handle_run_event(AppHandle& app, RunEvent event);

}  // namespace kova::host
