#pragma once

#include "host/shell.hpp"

namespace kova::host {

// How this launch starts: with the main window on screen, or in the tray only (at login).
enum class StartMode { window, background };

// In the background the main window is created hidden: its page still loads and runs (the night
// loop lives there), and the next reopen or "Show Kova" brings it up.
void apply_start_mode(AppContext& context, StartMode mode);

// The ready event shows the main window unless starting in the background; every reopen shows it.
RunEventHandler run_event_handler(StartMode mode);

}  // namespace kova::host
