#pragma once

#include <webkit2/webkit2.h>

#include "host/assets.hpp"

namespace kova::shell::gtk {

// Serves the embedded files on the app origin of `web_context`, decompressing each once per
// process. `assets` must outlive the context.
void register_app_scheme(WebKitWebContext* web_context, const host::AssetCatalog& assets);

}  // namespace kova::shell::gtk
