/*
 * Keeps simulated Garmin and Strava links for each user in the context's store and shapes the JSON
 * replies about them. A Garmin connect validates the email and password. The settings can then
 * force a rate-limit error, a timeout or a refused password before the link is saved. Strava and
 * calendar links go through two steps: beginConsent stores a digest of a fresh token with its
 * provider and an expiry, and completeConsent saves the link only for an unexpired, allowed
 * request.
 */
#include "connectors.h"

#include "http_support.h"
#include "secrets.h"
#include "service_error.h"
#include "values.h"

namespace kova {

namespace {

constexpr auto kConsentLifetime = std::chrono::minutes(15);
constexpr auto kStravaTokenLifetime = std::chrono::hours(6);

json notConnectedGarmin() {
  return {{"connected", false}, {"email", nullptr}, {"savedAt", nullptr}};
}

}  // namespace

// With no user the disconnected shape is returned rather than an error.
json Connectors::garminStatus(const std::optional<User>& user) {
  if (!user) return notConnectedGarmin();
  const auto link = context_.store.findGarminLink(user->id);
  if (!link) return notConnectedGarmin();
  return {{"connected", true}, {"email", link->email}, {"savedAt", link->savedAt}};
}

// A refusal still carries the status from before the attempt, so the client keeps showing whatever
// link already existed.
json Connectors::garminConnectRefusal(const json& status, const std::string& reason) {
  return {{"status", status}, {"error", reason}};
}

// Input is checked before the login mode, so malformed input is refused even under a forced rate
// limit. Only the rate-limit mode throws, with status 429. Timeout and refused password return a
// refusal instead.
GarminConnectOutcome Connectors::connectGarmin(const User& user, const json& body) {
  const Fields fields(body);
  const auto email = trim(fields.requiredString("email"));
  const auto password = fields.requiredString("password");
  const auto current = garminStatus(user);
  if (!isEmailAddress(email)) {
    return {false,
            garminConnectRefusal(current, "Enter the email address of your Garmin account.")};
  }
  // Counts UTF-16 code units, so 128 characters outside the basic plane make 256 and still pass.
  const auto length = utf16Length(password);
  if (length < 1 || length > 256) {
    return {false, garminConnectRefusal(current, "Password must be 1 to 256 characters.")};
  }
  if (context_.settings.garminLogin == GarminLoginMode::RateLimited) {
    throw ServiceError(429, "Garmin rate limited this login (429 Too Many Requests).");
  }
  if (context_.settings.garminLogin == GarminLoginMode::TimedOut) {
    return {false, garminConnectRefusal(current, "The Garmin login timed out after 30 s.")};
  }
  if (password == context_.settings.refusedGarminPassword) {
    return {false,
            garminConnectRefusal(current,
                                 "Garmin did not accept this email and password. Check them and "
                                 "try again.")};
  }
  context_.store.saveGarminLink(user.id, GarminLink{email, formatUtc(context_.clock.now())});
  // The status is read again after saving, so the reply shows the stored email and time.
  return {true, {{"status", garminStatus(user)}, {"error", nullptr}}};
}

json Connectors::stravaStatus(const User& user) {
  json status = {{"configured", context_.settings.stravaConfigured},
                 {"connected", false},
                 {"athlete_id", nullptr},
                 {"athlete_name", nullptr},
                 {"scopes", json::array()},
                 {"savedAt", nullptr},
                 {"expiresAt", nullptr},
                 {"error", nullptr}};
  const auto savedAt = context_.store.providerLinkedAt(user.id, "strava");
  if (!savedAt) return status;
  // A stored time that fails to parse falls back to now, making expiresAt six hours from the call.
  const auto saved = parseUtc(*savedAt).value_or(context_.clock.now());
  status["connected"] = true;
  // Same formula as the athlete id in the dashboard's Strava part, so both report one number for a
  // user.
  status["athlete_id"] = static_cast<std::int64_t>(stableSeed(user.id) % 90000000 + 10000000);
  // An email without '@' is used whole, since find gives npos and substr then takes everything.
  status["athlete_name"] = user.username.value_or(user.email.substr(0, user.email.find('@')));
  status["scopes"] = {"read", "activity:read_all"};
  status["savedAt"] = *savedAt;
  status["expiresAt"] = formatUtc(saved + kStravaTokenLifetime);
  return status;
}

json Connectors::disconnectStrava(const User& user) {
  context_.store.deleteProviderLink(user.id, "strava");
  return stravaStatus(user);
}

// Only the digest is stored; the plain token goes to the caller and must come back with the same
// provider.
std::string Connectors::beginConsent(const User& user, const std::string& provider) {
  auto state = newOpaqueToken();
  context_.store.insertConsentRequest(secretDigest(state), provider, user.id,
                                      formatUtc(context_.clock.now() + kConsentLifetime));
  return state;
}

bool Connectors::completeConsent(const std::string& state, const std::string& provider,
                                 bool allowed) {
  const auto request = context_.store.takeConsentRequest(secretDigest(state), provider);
  if (!request) return false;
  const auto expires = parseUtc(request->second);
  // An expiry that fails to parse counts as expired.
  if (!expires || *expires < context_.clock.now()) return false;
  if (allowed) {
    context_.store.saveProviderLink(request->first, provider, formatUtc(context_.clock.now()));
  }
  return allowed;
}

}  // namespace kova
