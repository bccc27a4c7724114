#pragma once

#include <httplib.h>

#include <string>
#include <vector>

namespace kova {

// Refuses, before the body is read, what the service never accepts: a state-changing call from
// a foreign origin (403), a compressed body (415) and a body that is not JSON (415). Returns
// true when the request has been answered here.
bool refuseUnsafeRequest(const httplib::Request& request, httplib::Response& response,
                         const std::vector<std::string>& extraOrigins);

}  // namespace kova
