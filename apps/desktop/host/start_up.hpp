#pragma once

#include <stdexcept>

#include "host/shell.hpp"

namespace kova::host {

// Start-up could not build the application; what() says why.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Registers the host's parts with the shell, builds the application from `context` and runs the
// event loop; returns the exit code. Throws StartupError when the application cannot be built.
int run(Shell& shell, const AppContext& context);

}  // namespace kova::host
