/*
 * Supplies the CredentialStore for a desktop without one: read, write and remove each return a
 * failure with the same text.
 */
#include "host/credential_store.hpp"

namespace kova::host {
namespace {

class UnavailableCredentialStore : public CredentialStore {
 public:
  Result<std::optional<std::string>> read(std::string_view) override {
    return Result<std::optional<std::string>>::failure(kUnavailable);
  }
  Outcome write(std::string_view, std::string_view) override {
    return Outcome::failure(kUnavailable);
  }
  Outcome remove(std::string_view) override { return Outcome::failure(kUnavailable); }

 private:
  static constexpr const char* kUnavailable = "no credential store on this desktop";
};

}  // namespace

// A function-local static: the single instance is built on the first call, and every call returns
// a reference to it.
CredentialStore& unavailable_credential_store() {
  static UnavailableCredentialStore store;
  return store;
}

}  // namespace kova::host
