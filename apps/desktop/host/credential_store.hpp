#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/result.hpp"

namespace kova::host {

// The platform's secure credential store (the Secret Service on Linux). Calls may block and come
// from worker threads.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The stored secret, nothing when there is no entry, or the store's failure.
  virtual Result<std::optional<std::string>> read(std::string_view name) = 0;
  virtual Outcome write(std::string_view name, std::string_view secret) = 0;
  virtual Outcome remove(std::string_view name) = 0;
};

// The store of a desktop that has none: every call fails.
CredentialStore& unavailable_credential_store();

}  // namespace kova::host
