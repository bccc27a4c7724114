#pragma once

#include <optional>
#include <string>

#include "context.h"
#include "records.h"

namespace kova {

struct NewSession {
  User user;
  std::string token;
};

// Sign-up, login, logout and the display name; statuses and refusal texts are decided here.
class Accounts {
 public:
  explicit Accounts(ServiceContext& context) : context_(context) {}

  NewSession signUp(const json& body);
  NewSession logIn(const json& body);
  // The account whose e-mail and password these are; 401 otherwise. Opens no session.
  User authenticate(const json& body);
  void logOut(const std::optional<std::string>& bearer, const std::optional<std::string>& cookie);
  User updateProfile(const User& caller, const json& body);

 private:
  NewSession openSession(const User& user);

  ServiceContext& context_;
};

json sessionEnvelope(const std::optional<User>& user,
                     const std::optional<std::string>& token = std::nullopt);

}  // namespace kova
