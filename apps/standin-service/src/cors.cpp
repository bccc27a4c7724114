/*
 * Decides which browser origins may call the service and answers CORS preflights. On each request
 * applyCors echoes an accepted origin with credentials allowed. For OPTIONS it either refuses a
 * foreign origin with 403 or sends the allowed methods and headers with 204.
 */
#include "cors.h"

#include <algorithm>
#include <regex>

#include "http_support.h"

namespace kova {

bool isAppOrigin(const std::string& origin, const std::vector<std::string>& extraOrigins) {
  static const std::regex loopback(R"(^http://(127\.0\.0\.1|localhost)(:\d{1,5})?$)");
  return origin == "kova://localhost" || std::regex_match(origin, loopback) ||
         std::find(extraOrigins.begin(), extraOrigins.end(), origin) != extraOrigins.end();
}

bool applyCors(const httplib::Request& request, httplib::Response& response,
               const std::vector<std::string>& extraOrigins) {
  // Set on every response because the allow header depends on the request's Origin.
  response.set_header("Vary", "Origin");
  const auto origin = request.get_header_value("Origin");
  const bool allowed = !origin.empty() && isAppOrigin(origin, extraOrigins);
  if (allowed) {
    response.set_header("Access-Control-Allow-Origin", origin);
    response.set_header("Access-Control-Allow-Credentials", "true");
  }
  if (request.method != "OPTIONS") return false;
  // A preflight carrying no Origin at all still gets the 204 answer below.
  if (!origin.empty() && !allowed) {
    renderError(response, 403, "This origin may not call the service.");
    return true;
  }
  response.set_header("Access-Control-Allow-Methods", "GET, POST, PATCH, DELETE, OPTIONS");
  response.set_header("Access-Control-Allow-Headers",
                      "Content-Type, Authorization, X-Kova-Desktop, Accept");
  response.set_header("Access-Control-Max-Age", "600");
  response.status = 204;
  return true;
}

}  // namespace kova
