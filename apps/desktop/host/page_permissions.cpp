/*
 * Decides which page operations a window may run and which addresses may go to the system opener.
 * permit_page_operation requires a granted window label and a granted operation name. For
 * opener.open_url it then calls is_openable_address, which rejects control characters before
 * parsing the address with GLib's GUri.
 */
#include "host/page_permissions.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <string>

namespace kova::host {
namespace {

constexpr std::array<std::string_view, 3> kGrantedWindows = {"main", "lock-overlay",
                                                             "focus-overlay"};
constexpr std::array<std::string_view, 2> kGrantedOperations = {"window.close", "opener.open_url"};
constexpr std::array<std::string_view, 2> kWebSchemes = {"http", "https"};
constexpr std::array<std::string_view, 2> kContactSchemes = {"mailto", "tel"};

// A linear search; each list holds two or three entries.
bool contains(const auto& items, std::string_view item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// g_ascii_strcasecmp ignores ASCII case, so "HTTPS" matches "https".
bool is_scheme_among(const char* scheme, const auto& schemes) {
  return std::any_of(schemes.begin(), schemes.end(), [&](std::string_view allowed) {
    return g_ascii_strcasecmp(scheme, std::string{allowed}.c_str()) == 0;
  });
}

}  // namespace

bool is_openable_address(std::string_view address) {
  // Bytes below 0x20 and DEL are refused before parsing. Bytes of 0x80 and above pass, since the
  // comparison is on unsigned char.
  const bool has_control = std::any_of(address.begin(), address.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  if (address.empty() || has_control) {
    return false;
  }
  const std::string text{address};
  // G_URI_FLAGS_ENCODED keeps percent-escapes in the parts as written rather than decoding them.
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (uri == nullptr) {
    return false;
  }
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const bool openable = is_scheme_among(scheme, kContactSchemes) ||
                        (is_scheme_among(scheme, kWebSchemes) && host != nullptr && *host != '\0');
  g_uri_unref(uri);
  return openable;
}

bool is_page_operation(std::string_view command) {
  // Any dot counts, so "foo.bar" is treated as a page operation and then refused by
  // permit_page_operation.
  return command.find('.') != std::string_view::npos;
}

Outcome permit_page_operation(std::string_view operation, std::string_view window_label,
                              std::string_view address) {
  // The window check and the operation check share one message, so the text does not say which one
  // failed.
  if (!contains(kGrantedWindows, window_label) || !contains(kGrantedOperations, operation)) {
    return Outcome::failure(std::string{operation} + " is not allowed in window " +
                            std::string{window_label});
  }
  // Only opener.open_url looks at the address; for window.close the empty default is ignored.
  if (operation == "opener.open_url" && !is_openable_address(address)) {
    return Outcome::failure(
        "opener.open_url is not allowed for this address: only http, https, mailto and tel "
        "addresses can be opened");
  }
  return Outcome::success();
}

}  // namespace kova::host
