#pragma once

#include <functional>
#include <stdexcept>

#include "host/shell.hpp"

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
// application cannot be built.
int run(Shell& shell, const AppContext& context, const RegisterParts& register_parts = {});

}  // namespace kova::host
