/*
 * Links a phone number through a six-digit code. start limits code sends per account within a
 * sliding hour, saves a pending record holding a digest of the code, its expiry and a try count,
 * then hands the plain code to context_.codes. verify checks a submitted code against that pending
 * record, spending one try per guess, and marks the record verified. All state goes through the
 * store, so start must run before verify, and a later start saves a fresh pending record with a
 * new code and new tries.
 */
#include "whatsapp.h"

#include "http_support.h"
#include "secrets.h"
#include "service_error.h"
#include "values.h"

namespace kova {

namespace {

constexpr auto kCodeLifetime = std::chrono::minutes(10);
constexpr auto kSendWindow = std::chrono::hours(1);

std::string waitText(std::chrono::minutes wait) {
  // At least one minute, so a wait under a minute reads "1 minute".
  const auto minutes = std::max<std::int64_t>(1, wait.count());
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// Every verify refusal carries attemptsRemaining so the client can show the tries left.
ServiceError verifyRefusal(int status, const std::string& message, std::int64_t attemptsRemaining) {
  return ServiceError(status, message, {{"attemptsRemaining", attemptsRemaining}});
}

}  // namespace

json WhatsAppLinking::link(const User& user) {
  return toJson(context_.store.findWhatsAppLink(user.id).value_or(WhatsAppRecord{}));
}

json WhatsAppLinking::start(const User& user, const json& body) {
  const auto phone = trim(Fields(body).requiredString("phone"));
  if (!isE164Phone(phone)) throw badRequest("Phone must be in E.164 format, e.g. +15551234567.");
  const auto now = context_.clock.now();
  const auto windowStart = formatUtc(now - kSendWindow);
  // Counting and recording happen in one store call over the hour before now; if five sends in
  // that hour began 20 minutes ago, the next is allowed in 40 minutes.
  if (!context_.store.recordWhatsAppCodeSend(user.id, formatUtc(now), windowStart,
                                             kWhatsAppCodesPerHour)) {
    const auto first =
        parseUtc(context_.store.firstWhatsAppCodeSendSince(user.id, windowStart).value_or(""));
    // freeAt is when the oldest send in the window leaves it; when none is found it falls back to
    // a full hour from now.
    const auto freeAt = first.value_or(now) + kSendWindow;
    throw ServiceError(429, "Too many codes sent to this account. Try again in " +
                                waitText(std::chrono::ceil<std::chrono::minutes>(freeAt - now)) +
                                ".");
  }
  const auto code = newSixDigitCode();
  WhatsAppRecord record;
  record.status = "pending";
  record.phone = phone;
  // The code is digested together with the user id, so the same code gives different digests for
  // different accounts; only the digest is stored.
  record.codeDigest = secretDigest(user.id + ":" + code);
  record.expiresAt = formatUtc(now + kCodeLifetime);
  record.attemptsRemaining = kWhatsAppAttempts;
  context_.store.saveWhatsAppLink(user.id, record);
  context_.codes.sendCode(phone, code, *record.expiresAt);
  return toJson(record);
}

json WhatsAppLinking::verify(const User& user, const json& body) {
  auto record = context_.store.findWhatsAppLink(user.id);
  const std::int64_t remaining =
      record && record->attemptsRemaining ? *record->attemptsRemaining : 0;
  const auto code = trim(Fields(body).requiredString("code"));
  if (!isSixDigitCode(code)) throw verifyRefusal(400, "Code must be 6 digits.", remaining);
  if (!record || record->status != "pending" || !record->codeDigest) {
    throw verifyRefusal(409, "Send a code to your number first.", 0);
  }
  // A missing or unreadable expiry becomes the epoch and so counts as expired.
  if (parseUtc(record->expiresAt.value_or("")).value_or(TimePoint{}) < context_.clock.now()) {
    throw verifyRefusal(410, "This code has expired. Send a new one.", remaining);
  }
  // The try is spent before the code is compared, so every guess costs one, however many run at
  // once.
  const auto left = context_.store.takeWhatsAppAttempt(user.id);
  // nullopt means no tries were left: with five tries, the fifth wrong guess leaves 0 and the
  // sixth is refused here without comparing.
  if (!left) throw verifyRefusal(429, "Too many wrong codes. Send a new one.", 0);
  // A wrong code reports the tries left, and at 0 also asks for a new code.
  if (secretDigest(user.id + ":" + code) != *record->codeDigest) {
    throw verifyRefusal(
        400, *left > 0 ? "That code is not right." : "That code is not right. Send a new one.",
        *left);
  }
  // A verified record drops its code, expiry and tries, so a later verify is answered 409 until
  // start runs again.
  record->status = "verified";
  record->codeDigest.reset();
  record->expiresAt.reset();
  record->attemptsRemaining.reset();
  context_.store.saveWhatsAppLink(user.id, *record);
  return toJson(*record);
}

json WhatsAppLinking::unlink(const User& user) {
  context_.store.deleteWhatsAppLink(user.id);
  return toJson(WhatsAppRecord{});
}

}  // namespace kova
