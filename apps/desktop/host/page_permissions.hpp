#pragma once

#include <string_view>

#include "host/result.hpp"

namespace kova::host {

// Page operations are the shell's own services that a page may ask for by an "area.operation"
// name, next to the host's native commands.
bool is_page_operation(std::string_view command);

// The permission set shared by the main window and both overlays: a page may close its own window
// and hand mailto:, tel:, http:// and https:// addresses to the system; everything else is refused.
// `address` is the address an "opener.open_url" call asks for.
Outcome permit_page_operation(std::string_view operation, std::string_view window_label,
                              std::string_view address = {});

}  // namespace kova::host
