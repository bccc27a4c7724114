#pragma once

#include "host/shell.hpp"

namespace kova::host {

// Brings the main window to the front: show, unminimize, focus, each tried whatever became of the
// one before; failures are ignored and a missing window is a no-op.
void show_main_window(AppHandle& app);

}  // namespace kova::host
