/*
 * Plain records that mirror rows of the service's tables, plus the declarations of their JSON wire
 * shapes. Optional fields match nullable columns, and every timestamp is kept as text. store.cpp
 * reads and writes these structs, and records.cpp renders them as JSON.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kova {

using nlohmann::json;

// readUser in store.cpp builds this struct by position, so the field order must match
// kUserColumns.
struct User {
  std::string id;
  std::string email;
  // Holds the encoded string that hashPassword returns, including its salt and parameters.
  std::string passwordHash;
  std::optional<std::string> username;
  std::optional<std::string> dob;
  std::optional<std::string> biologicalSex;
  bool onboarded = false;
  std::string createdAt;
};

struct Conversation {
  std::string id;
  std::string userId;
  std::string title;
  std::optional<std::string> summary;
  std::optional<std::string> lastMessagePreview;
  // Computed by the conversation query on every read; insertConversation never writes it.
  std::int64_t messageCount = 0;
  std::string createdAt;
  std::string updatedAt;
  std::optional<std::string> lastMessageAt;
};

struct ChatMessage {
  std::string id;
  std::string userId;
  std::string conversationId;
  std::string role;
  std::string content;
  // Defaults to an empty JSON array. It is stored as dumped text and parsed back in listMessages.
  json toolDisplays = json::array();
  std::string createdAt;
};

struct Calibration {
  std::string id;
  // A calibration with a visitor digest and no userId is found by latestCalibrationOfVisitor. Once
  // userId is set, that lookup no longer returns it.
  std::optional<std::string> visitorDigest;
  std::optional<std::string> userId;
  std::string status;
  // Always a JSON object; toJson merges its keys into the calibration's wire shape.
  json answers = json::object();
  std::optional<std::string> activatedAt;
  std::string expiresAt;
  std::string createdAt;
  std::string updatedAt;
};

struct WhatsAppRecord {
  // "unlinked" is the default for a fresh record. The store decrements attemptsRemaining only
  // while status is "pending".
  std::string status = "unlinked";
  std::optional<std::string> phone;
  std::optional<std::string> codeDigest;
  std::optional<std::string> expiresAt;
  // Empty means no limit is recorded; it is stored as SQL NULL.
  std::optional<std::int64_t> attemptsRemaining;
};

struct GarminLink {
  std::string email;
  std::string savedAt;
};

// The wire shapes of the records above.
json toJson(const User& user);
json toJson(const Conversation& conversation);
json toJson(const ChatMessage& message);
json toJson(const Calibration& calibration);
json toJson(const WhatsAppRecord& link);

}  // namespace kova
