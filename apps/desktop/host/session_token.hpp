#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/credential_store.hpp"

namespace kova::host {

// The one entry the service client keeps in the credential store.
inline constexpr std::string_view kSessionTokenEntry = "kova.desktop.sessionToken";

// A failing store reads as no token; failed writes and deletes are dropped, so signing in never
// breaks on the store. The token itself never reaches a log or an error text.
nlohmann::ordered_json read_session_token(CredentialStore& store);
void write_session_token(CredentialStore& store, const std::string& token);
void delete_session_token(CredentialStore& store);

}  // namespace kova::host
