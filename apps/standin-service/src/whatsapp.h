#pragma once

#include "context.h"
#include "records.h"

namespace kova {

// Linking a WhatsApp number: a six-digit code with an expiry and a few attempts.
class WhatsAppLinking {
 public:
  explicit WhatsAppLinking(ServiceContext& context) : context_(context) {}

  json link(const User& user);
  json start(const User& user, const json& body);
  json verify(const User& user, const json& body);
  json unlink(const User& user);

 private:
  ServiceContext& context_;
};

inline constexpr int kWhatsAppAttempts = 5;
// Codes one account may ask for within an hour; each one is a message sent on its behalf.
inline constexpr int kWhatsAppCodesPerHour = 5;

}  // namespace kova
