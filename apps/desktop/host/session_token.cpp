/*
 * Reads the session-token entry as a JSON string, or JSON null when the store fails or holds none;
 * write and delete discard the store's result.
 */
#include "host/session_token.hpp"

namespace kova::host {

nlohmann::ordered_json read_session_token(CredentialStore& store) {
  Result<std::optional<std::string>> stored = store.read(kSessionTokenEntry);
  if (!stored.ok() || !stored.value().has_value()) {
    return nullptr;
  }
  return *stored.value();
}

void write_session_token(CredentialStore& store, const std::string& token) {
  (void)store.write(kSessionTokenEntry, token);
}

void delete_session_token(CredentialStore& store) { (void)store.remove(kSessionTokenEntry); }

}  // namespace kova::host
