#pragma once

#include "host/credential_store.hpp"

namespace kova::shell::gtk {

// The credential store on the desktop's Secret Service (gnome-keyring and the like), through
// libsecret, in the default collection. Blocking calls: meant for worker threads.
class SecretServiceStore : public host::CredentialStore {
 public:
  host::Result<std::optional<std::string>> read(std::string_view name) override;
  host::Outcome write(std::string_view name, std::string_view secret) override;
  host::Outcome remove(std::string_view name) override;
};

}  // namespace kova::shell::gtk
