#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "records.h"
#include "store.h"

namespace kova {

inline constexpr const char* kSessionCookie = "kova_session";
inline constexpr const char* kVisitorCookie = "kova_visitor";

std::optional<std::string> cookieValue(const httplib::Request& request, const std::string& name);
std::optional<std::string> bearerToken(const httplib::Request& request);

// The caller, known by a bearer token first, else by the session cookie.
std::optional<User> signedInUser(Store& store, const httplib::Request& request);
// The signed-in caller, or a 401 refusal.
User requireUser(Store& store, const httplib::Request& request);

// HttpOnly, SameSite=Lax: sent by the app's loopback origins, never readable by page scripts.
std::string cookieHeader(const std::string& name, const std::string& value, int maxAgeSeconds);

}  // namespace kova
