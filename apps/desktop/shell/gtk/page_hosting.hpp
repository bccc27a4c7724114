#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "host/shell.hpp"

namespace kova::shell::gtk {

// Backs the pages' Notification interface with the desktop's notification service. The app's own
// origin is granted up front: the night loop posts without a user gesture, when a request would be
// refused.
void grant_app_notifications(WebKitWebContext* web_context);

// Keeps the pages' cookies in a file in the user's data folder (a visitor's calibration among
// them); WebKit otherwise holds them in memory only, and they would be gone when Kova exits.
void keep_cookies_on_disk(WebKitWebContext* web_context, const std::string& folder_name);

// Keeps a host window on the app origin: navigations elsewhere and new-window requests never load
// in it; http, https, mailto and tel addresses from links (target "_blank", Ctrl/Shift click) go
// to the system's default handler instead, when `hand_links_to_system` is set.
void keep_on_app_origin(WebKitWebView* web_view, bool hand_links_to_system);

// Lets the page's timers fire on time while its window is hidden in the tray: WebKit otherwise
// throttles a hidden page's repeating timers, and the night loop's timers must be punctual.
void keep_timers_punctual_when_hidden(WebKitWebView* web_view);

// Opens an address in the system's default browser or mail client.
host::Outcome open_with_system(const std::string& address);

// Lets WebDriver drive the host: WebKit's automation is allowed and a session gets `main_view`,
// the main window's view, as its first browsing context.
void allow_automation(WebKitWebContext* web_context, const host::AppIdentity& identity,
                      std::function<WebKitWebView*()> main_view);

}  // namespace kova::shell::gtk
