#include "host/page_permissions.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace kova::host {
namespace {

constexpr std::array<std::string_view, 3> kGrantedWindows = {"main", "lock-overlay",
                                                             "focus-overlay"};
constexpr std::array<std::string_view, 2> kGrantedOperations = {"window.close", "opener.open_url"};
constexpr std::array<std::string_view, 4> kOpenableAddresses = {"mailto:", "tel:", "http://",
                                                                "https://"};

bool contains(const auto& items, std::string_view item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

bool is_page_operation(std::string_view command) {
  return command.find('.') != std::string_view::npos;
}

Outcome permit_page_operation(std::string_view operation, std::string_view window_label,
                              std::string_view address) {
  if (!contains(kGrantedWindows, window_label) || !contains(kGrantedOperations, operation)) {
    return Outcome::failure(std::string{operation} + " is not allowed in window " +
                            std::string{window_label});
  }
  if (operation == "opener.open_url" &&
      std::none_of(kOpenableAddresses.begin(), kOpenableAddresses.end(),
                   [&](std::string_view prefix) { return address.starts_with(prefix); })) {
    return Outcome::failure(
        "opener.open_url is not allowed for this address: only http, https, mailto and tel "
        "addresses can be opened");
  }
  return Outcome::success();
}

}  // namespace kova::host
