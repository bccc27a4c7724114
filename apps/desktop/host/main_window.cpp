#include "host/main_window.hpp"

#include "host/app_config.hpp"

namespace kova::host {

void show_main_window(AppHandle& app) {
  Window* window = app.find_window(kMainWindowLabel);
  if (window == nullptr) {
    return;
  }
  // Bringing the window back is best effort: the user can always try again from the tray.
  (void)window->show();
  (void)window->unminimize();
  (void)window->focus();
}

}  // namespace kova::host
