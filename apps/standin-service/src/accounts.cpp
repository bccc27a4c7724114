/*
 * Applies the account rules behind the account routes: credential checks, sign-up, login, logout
 * and the username change. All of them work on the store and clock held in the service context.
 * Sessions are stored only as a digest of an opaque token, and the raw token is handed back to the
 * caller once, through NewSession.
 */
#include "accounts.h"

#include "http_support.h"
#include "secrets.h"
#include "service_error.h"
#include "values.h"

namespace kova {

namespace {

// A real hash of a password nobody knows, made once on first use.
const std::string& unknownAccountHash() {
  static const std::string hash = hashPassword(newOpaqueToken());
  return hash;
}

struct Credentials {
  std::string email;
  std::string password;
};

// The email is trimmed but the password is kept exactly as sent. Both lengths count UTF-16 code
// units, so an email of up to 320 units and a password of 8 to 256 units pass.
Credentials readCredentials(const json& body) {
  const Fields fields(body);
  const auto email = trim(fields.requiredString("email"));
  const auto password = fields.requiredString("password");
  if (utf16Length(email) > 320 || !isEmailAddress(email)) {
    throw badRequest("Enter a valid email address.");
  }
  const auto length = utf16Length(password);
  if (length < 8 || length > 256) throw badRequest("Password must be 8 to 256 characters.");
  return {email, password};
}

}  // namespace

NewSession Accounts::signUp(const json& body) {
  const auto credentials = readCredentials(body);
  const auto alreadyTaken = [] {
    return conflict("An account with this email already exists. Log in instead.");
  };
  // Checking first gives the usual refusal without attempting an insert; the catch below still
  // covers a sign-up that slips in between.
  if (context_.store.findUserByEmail(credentials.email)) throw alreadyTaken();
  User user;
  user.id = newUuid();
  user.email = credentials.email;
  user.passwordHash = hashPassword(credentials.password);
  user.createdAt = formatUtc(context_.clock.now());
  try {
    // The unique e-mail decides between sign-ups racing for one address.
    context_.store.insertUser(user);
  } catch (const ConstraintViolation&) {
    throw alreadyTaken();
  }
  return openSession(user);
}

NewSession Accounts::logIn(const json& body) { return openSession(authenticate(body)); }

User Accounts::authenticate(const json& body) {
  const auto credentials = readCredentials(body);
  const auto user = context_.store.findUserByEmail(credentials.email);
  // An unknown address is checked against a stand-in hash, so timing does not tell it apart.
  const auto& storedHash = user ? user->passwordHash : unknownAccountHash();
  // The password is compared before the missing user is checked, so an unknown address still costs
  // one hash comparison and gets the same 401 text.
  if (!passwordMatches(storedHash, credentials.password) || !user) {
    throw ServiceError(401, "Email or password is incorrect.");
  }
  return *user;
}

void Accounts::logOut(const std::optional<std::string>& bearer,
                      const std::optional<std::string>& cookie) {
  // Either token may be absent; each one given deletes the session stored under its digest.
  if (bearer) context_.store.deleteSession(secretDigest(*bearer));
  if (cookie) context_.store.deleteSession(secretDigest(*cookie));
}

User Accounts::updateProfile(const User& caller, const json& body) {
  const auto username = trim(Fields(body).requiredString("username"));
  const auto length = utf16Length(username);
  if (length < 1 || length > 40) throw badRequest("Username must be 1 to 40 characters.");
  return context_.store.transaction([&] {
    // The user is read again inside the transaction so that other fields saved meanwhile are kept;
    // the caller's copy is used only when no stored user is found.
    auto user = context_.store.findUserById(caller.id).value_or(caller);
    user.username = username;
    context_.store.saveUser(user);
    return user;
  });
}

NewSession Accounts::openSession(const User& user) {
  // Only the digest reaches the store, so the returned token is the single copy that can sign in.
  auto token = newOpaqueToken();
  context_.store.insertSession(secretDigest(token), user.id, formatUtc(context_.clock.now()));
  return {user, std::move(token)};
}

json sessionEnvelope(const std::optional<User>& user, const std::optional<std::string>& token) {
  // The user member is always present and is null when signed out; sessionToken appears only when
  // a token is passed.
  json envelope = {{"user", user ? toJson(*user) : json(nullptr)}};
  if (token) envelope["sessionToken"] = *token;
  return envelope;
}

}  // namespace kova
