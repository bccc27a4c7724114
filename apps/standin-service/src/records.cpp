/*
 * Turns the stored record structs into the JSON objects that clients receive. Each toJson overload
 * writes a fixed set of keys. Absent optionals become JSON null through orNull, so a key is
 * present even when it has no value. Calibration differs from the others: its stored answers are
 * laid over a skeleton of default keys.
 */
#include "records.h"

namespace kova {

namespace {

// Gives null for an empty optional and the string for a set one, so optional fields show as null
// and are never left out.
json orNull(const std::optional<std::string>& value) {
  return value ? json(*value) : json(nullptr);
}

}  // namespace

// The password hash is not part of the wire shape, so it never leaves the service through this
// path.
json toJson(const User& user) {
  return {{"id", user.id},
          {"email", user.email},
          {"username", orNull(user.username)},
          {"dob", orNull(user.dob)},
          {"biologicalSex", orNull(user.biologicalSex)},
          {"onboarded", user.onboarded},
          {"createdAt", user.createdAt}};
}

json toJson(const Conversation& conversation) {
  return {{"id", conversation.id},
          {"userId", conversation.userId},
          {"title", conversation.title},
          {"summary", orNull(conversation.summary)},
          {"lastMessagePreview", orNull(conversation.lastMessagePreview)},
          {"messageCount", conversation.messageCount},
          {"createdAt", conversation.createdAt},
          {"updatedAt", conversation.updatedAt},
          {"lastMessageAt", orNull(conversation.lastMessageAt)}};
}

// Only assistant messages get provider and model values; messages in any other role, such as user
// messages, carry null for both. langfuseTraceId is always null.
json toJson(const ChatMessage& message) {
  return {{"id", message.id},
          {"userId", message.userId},
          {"conversationId", message.conversationId},
          {"role", message.role},
          {"content", message.content},
          {"provider", message.role == "assistant" ? json("kova-standin") : json(nullptr)},
          {"model", message.role == "assistant" ? json("scripted-coach") : json(nullptr)},
          {"langfuseTraceId", nullptr},
          {"toolDisplays", message.toolDisplays},
          {"createdAt", message.createdAt}};
}

// The skeleton gives every answer key a null or an empty array. The loop below then copies each
// key of answers into the record. A key in answers replaces the skeleton entry of the same name,
// and a key the skeleton lacks is added.
json toJson(const Calibration& calibration) {
  json record = {{"id", calibration.id},
                 {"status", calibration.status},
                 {"focus", json::array()},
                 {"week", nullptr},
                 {"dob", nullptr},
                 {"biologicalSex", nullptr},
                 {"contexts", json::array()},
                 {"frictionNote", nullptr},
                 {"checkIn", nullptr},
                 {"tone", nullptr},
                 {"proactivity", nullptr},
                 {"contract", nullptr},
                 {"userId", orNull(calibration.userId)},
                 {"activatedAt", orNull(calibration.activatedAt)},
                 {"expiresAt", calibration.expiresAt},
                 {"createdAt", calibration.createdAt},
                 {"updatedAt", calibration.updatedAt}};
  for (const auto& [key, value] : calibration.answers.items()) record[key] = value;
  return record;
}

// attemptsRemaining is written as null when no count is held, for example before a code has been
// sent.
json toJson(const WhatsAppRecord& link) {
  return {{"status", link.status},
          {"phone", orNull(link.phone)},
          {"expiresAt", orNull(link.expiresAt)},
          {"attemptsRemaining",
           link.attemptsRemaining ? json(*link.attemptsRemaining) : json(nullptr)}};
}

}  // namespace kova
