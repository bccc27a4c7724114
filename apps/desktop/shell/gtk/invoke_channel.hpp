#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "host/shell.hpp"

namespace kova::shell::gtk {

using InvokeDelivery =
    std::function<void(const host::InvokeRequest&, std::shared_ptr<host::InvokeReply>)>;

// Gives the top frame of every page in one web view the host's invoke bridge. The message handler
// lives in an isolated script world that the page cannot reach; a relay there, injected into the
// top frame only, passes the page's calls on stamped with the page's origin, so neither an iframe
// nor a page of another origin can pose as the app. `deliver` runs on the event-loop thread.
void attach_invoke_channel(WebKitUserContentManager* content_manager, std::string window_label,
                           InvokeDelivery deliver);

}  // namespace kova::shell::gtk
