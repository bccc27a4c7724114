/*
 * Screens every request before routing, so that state-changing calls meet the origin and body
 * rules. GET, HEAD and OPTIONS pass straight through. Other methods are checked on Origin, then
 * Content-Encoding, then Content-Type, and the first failed check writes the error reply. The
 * connection pages' form sign-in is the only non-JSON body let through.
 */
#include "request_guard.h"

#include <algorithm>
#include <cctype>

#include "cors.h"
#include "http_support.h"
#include "values.h"

namespace kova {

namespace {

// Any method other than these three is checked, including unknown ones.
bool changesState(const std::string& method) {
  return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Looks only at the media type before any parameters, trimmed and case-insensitive, so
// "Application/JSON; charset=utf-8" passes.
bool isJsonMediaType(const std::string& contentType) {
  const auto type = lowered(trim(contentType.substr(0, contentType.find(';'))));
  return type == "application/json";
}

// The connection pages' own sign-in form (see connector_routes.cpp): it carries the account's
// password, so a post from another site gains nothing.
bool isConnectSignIn(const httplib::Request& request) {
  // Parses the media type the same way as isJsonMediaType, but it must be a form type and the path
  // must be one of the two connect pages.
  const auto type =
      lowered(trim(request.get_header_value("Content-Type")
                       .substr(0, request.get_header_value("Content-Type").find(';'))));
  return request.method == "POST" && type == "application/x-www-form-urlencoded" &&
         (request.path == "/api/strava/connect" || request.path == "/api/calendar/connect");
}

// Used only when there is no Content-Type. A Transfer-Encoding header, or a Content-Length that is
// neither empty nor "0", counts as declaring a body.
bool declaresBody(const httplib::Request& request) {
  const auto length = request.get_header_value("Content-Length");
  return request.has_header("Transfer-Encoding") || (!length.empty() && length != "0");
}

}  // namespace

bool refuseUnsafeRequest(const httplib::Request& request, httplib::Response& response,
                         const std::vector<std::string>& extraOrigins) {
  if (!changesState(request.method)) return false;
  const auto origin = request.get_header_value("Origin");
  // A request without an Origin header passes this check; only a present Origin that isn't an app
  // origin is refused.
  if (!origin.empty() && !isAppOrigin(origin, extraOrigins)) {
    renderError(response, 403, "This origin may not call the service.");
    return true;
  }
  const auto encoding = lowered(trim(request.get_header_value("Content-Encoding")));
  // "identity" is the only encoding accepted, compared case-insensitively after trimming.
  if (!encoding.empty() && encoding != "identity") {
    renderError(response, 415, "Send the request body uncompressed.");
    return true;
  }
  // A form post or a text/plain body is what another site can send without a preflight.
  if (isConnectSignIn(request)) return false;
  const bool hasType = request.has_header("Content-Type");
  // With a Content-Type, it must be JSON. Without one, only a request that declares no body
  // passes, so a bodiless POST is accepted.
  if (hasType ? !isJsonMediaType(request.get_header_value("Content-Type"))
              : declaresBody(request)) {
    renderError(response, 415, "Send the request body as application/json.");
    return true;
  }
  return false;
}

}  // namespace kova
