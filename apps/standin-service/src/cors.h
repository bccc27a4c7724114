#pragma once

#include <httplib.h>

#include <string>
#include <vector>

namespace kova {

// The app's origins: the desktop host's own scheme and loopback web pages on any port.
bool isAppOrigin(const std::string& origin, const std::vector<std::string>& extraOrigins = {});

// Echoes an app origin with credentials allowed; answers preflights. Returns true when the
// request has been answered here.
bool applyCors(const httplib::Request& request, httplib::Response& response,
               const std::vector<std::string>& extraOrigins);

}  // namespace kova
