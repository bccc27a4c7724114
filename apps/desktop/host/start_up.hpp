#pragma once

#include <functional>
#include <stdexcept>

#include "host/shell.hpp"
#include "host/start_mode.hpp"

namespace kova::host {

// Start-up could not build the application; what() says why.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Registers the command dispatcher, the setup step and the menu-event handler with the shell.
using RegisterParts = std::function<void(Shell&)>;

// Adds the notification and URL-opener extensions, lets `register_parts` add the dispatcher,
// setup step and menu-event handler, registers the window-event handler, builds the application
// from `context` and runs the event loop; returns the exit code. Throws StartupError when the
// application cannot be built. `mode` says whether the main window comes up or only the tray.
int run(Shell& shell, const AppContext& context, const RegisterParts& register_parts = {},
        StartMode mode = StartMode::window);

}  // namespace kova::host
