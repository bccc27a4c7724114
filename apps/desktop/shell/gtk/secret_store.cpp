/*
 * Implements the credential store over libsecret's synchronous password calls. Each credential is
 * keyed by a single "name" attribute under one fixed schema, so `read`, `write` and `remove` with
 * the same name address the same item. Every GError becomes the operation's failure text through
 * `take_message`.
 */
#include "shell/gtk/secret_store.hpp"

#include <libsecret/secret.h>

namespace kova::shell::gtk {
namespace {

const SecretSchema* kova_schema() {
  // One string attribute, "name", ended by the null-named entry. With SECRET_SCHEMA_NONE the
  // schema name is matched as well, so items of other schemas that carry a "name" attribute are
  // not found.
  static const SecretSchema schema = {
      "com.kova.desktop.Credential",
      SECRET_SCHEMA_NONE,
      {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
  };
  return &schema;
}

// The store's own description of a failure; it never carries the secret.
std::string take_message(GError* error) {
  std::string message = error != nullptr ? error->message : "the Secret Service failed";
  g_clear_error(&error);
  return message;
}

}  // namespace

host::Result<std::optional<std::string>> SecretServiceStore::read(std::string_view name) {
  const std::string key{name};
  GError* error = nullptr;
  gchar* secret =
      secret_password_lookup_sync(kova_schema(), nullptr, &error, "name", key.c_str(), nullptr);
  // Both a failure and a missing item return null, so the error is checked first to tell them
  // apart.
  if (error != nullptr) {
    return host::Result<std::optional<std::string>>::failure(take_message(error));
  }
  if (secret == nullptr) {
    // A missing item is a success holding an empty optional.
    return std::optional<std::string>{};
  }
  std::optional<std::string> found{secret};
  secret_password_free(secret);
  return found;
}

host::Outcome SecretServiceStore::write(std::string_view name, std::string_view secret) {
  const std::string key{name};
  const std::string value{secret};
  // The label shown to the user is "Kova " plus the name, e.g. "Kova token"; storing under an
  // existing name replaces that item's secret.
  const std::string label = "Kova " + key;
  GError* error = nullptr;
  if (!secret_password_store_sync(kova_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                  value.c_str(), nullptr, &error, "name", key.c_str(), nullptr)) {
    return host::Outcome::failure(take_message(error));
  }
  return host::Outcome::success();
}

host::Outcome SecretServiceStore::remove(std::string_view name) {
  const std::string key{name};
  GError* error = nullptr;
  // Clearing a name that has no item is not an error; only a set GError fails.
  secret_password_clear_sync(kova_schema(), nullptr, &error, "name", key.c_str(), nullptr);
  if (error != nullptr) {
    return host::Outcome::failure(take_message(error));
  }
  return host::Outcome::success();
}

}  // namespace kova::shell::gtk
