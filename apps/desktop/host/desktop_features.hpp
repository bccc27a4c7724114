#pragma once

#include "host/shell.hpp"

namespace kova::host {

// Adds what makes the host a desktop companion: the command dispatcher that answers the pages,
// the tray built once the loop is ready, and the menu-event handler behind the tray menu.
void register_desktop_features(Shell& shell, const AppContext& context);

}  // namespace kova::host
