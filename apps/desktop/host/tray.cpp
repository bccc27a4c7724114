/*
 * Builds the tray and answers its menu: the setup step captures the window icon with the most
 * bytes when it is made, and creates the tray once the loop runs; menu ids "show" and "quit" show
 * the main window or exit with 0.
 */
#include "host/tray.hpp"

#include <algorithm>

#include "host/main_window.hpp"

namespace kova::host {

TrayDescription kova_tray(std::string icon_png) {
  return {
      .tooltip = "Kova",
      .icon_png = std::move(icon_png),
      .menu = {{.id = "show", .text = "Show Kova"}, {.id = "quit", .text = "Quit Kova"}},
  };
}

SetupStep tray_setup_step(const AppContext& context) {
  // The largest icon keeps the tray image sharp at any panel size.
  auto largest = std::max_element(
      context.window_icons.begin(), context.window_icons.end(),
      [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  // With no icons the empty string is captured, so the failure appears only when the step runs.
  std::string icon = largest == context.window_icons.end() ? std::string{} : *largest;
  return [icon = std::move(icon)](AppHandle& app) {
    if (icon.empty()) {
      return Outcome::failure("the application has no window icon for the tray");
    }
    return app.create_tray(kova_tray(icon));
  };
}

void handle_menu_event(AppHandle& app, std::string_view menu_id) {
  if (menu_id == "show") {
    show_main_window(app);
  } else if (menu_id == "quit") {
    app.request_exit(0);
  }
}

}  // namespace kova::host
