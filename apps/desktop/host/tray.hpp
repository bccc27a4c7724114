#pragma once

#include <string>
#include <string_view>

#include "host/shell.hpp"

namespace kova::host {

// The tray icon: tooltip "Kova", the application icon, and the menu "Show Kova" / "Quit Kova".
TrayDescription kova_tray(std::string icon_png);

// The setup step that creates the tray from the application's window icons once the loop is
// ready. No icon at all is a build defect and stops start-up.
SetupStep tray_setup_step(const AppContext& context);

// Every menu choice of the application: "show" brings the main window back, "quit" ends the
// program with exit code 0, any other id already did its own work.
void handle_menu_event(AppHandle& app, std::string_view menu_id);

}  // namespace kova::host
