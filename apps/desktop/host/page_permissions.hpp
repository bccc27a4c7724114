#pragma once

#include <string_view>

#include "host/result.hpp"

namespace kova::host {

// Page operations are the shell's own services that a page may ask for by an "area.operation"
// name, next to the host's native commands.
bool is_page_operation(std::string_view command);

// What may be handed to the system's handler: an http or https address with a host, or a mailto
// or tel address, as GLib's address parser reads them (schemes in any case), with no control
// character a handler could misread.
bool is_openable_address(std::string_view address);

// The permission set shared by the main window and both overlays: a page may close its own window
// and hand mailto:, tel:, http:// and https:// addresses to the system; everything else is refused.
// `address` is the address an "opener.open_url" call asks for.
Outcome permit_page_operation(std::string_view operation, std::string_view window_label,
                              std::string_view address = {});

}  // namespace kova::host
