/*
 * Reads a session token from a request, by the Authorization header or by a named cookie. It maps
 * the token through its digest to a stored user and builds the Set-Cookie value that the routes
 * send.
 */
#include "auth.h"

#include "secrets.h"
#include "service_error.h"
#include "values.h"

namespace kova {

std::optional<std::string> cookieValue(const httplib::Request& request, const std::string& name) {
  const auto header = request.get_header_value("Cookie");
  std::size_t start = 0;
  // Splits the Cookie header at each ';' and trims each pair, and the first pair whose name
  // matches wins. For "a=1; kova_session=xyz" the second pair yields "xyz". An absent header gives
  // an empty string and no match.
  while (start <= header.size()) {
    const auto end = std::min(header.find(';', start), header.size());
    const auto pair = trim(std::string_view(header).substr(start, end - start));
    const auto equals = pair.find('=');
    if (equals != std::string::npos && pair.substr(0, equals) == name) {
      return pair.substr(equals + 1);
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> bearerToken(const httplib::Request& request) {
  const auto header = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  // The prefix is case-sensitive and must be followed by at least one more character.
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  return trim(header.substr(prefix.size()));
}

std::optional<User> signedInUser(Store& store, const httplib::Request& request) {
  if (const auto token = bearerToken(request)) {
    if (auto user = store.findUserBySession(secretDigest(*token))) return user;
  }
  // A bearer token with no matching session falls through to the cookie instead of failing.
  if (const auto token = cookieValue(request, kSessionCookie)) {
    if (auto user = store.findUserBySession(secretDigest(*token))) return user;
  }
  return std::nullopt;
}

User requireUser(Store& store, const httplib::Request& request) {
  auto user = signedInUser(store, request);
  if (!user) throw notSignedIn();
  return *user;
}

std::string cookieHeader(const std::string& name, const std::string& value, int maxAgeSeconds) {
  return name + "=" + value +
         "; Path=/; HttpOnly; SameSite=Lax; Max-Age=" + std::to_string(maxAgeSeconds);
}

}  // namespace kova
