#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "context.h"
#include "records.h"

namespace kova {

// Words that make the coach fail on purpose, so the UI's error path can be tried.
inline constexpr const char* kFailureTrigger = "simulate error";
// Words that bring out the other replies a real coach can give, so every path of the UI can be
// tried.
inline constexpr const char* kSwitchTrigger = "simulate switch";
inline constexpr const char* kHostileMarkdownTrigger = "simulate markdown";
inline constexpr const char* kToolErrorTrigger = "simulate tool error";
inline constexpr const char* kTwoCardsTrigger = "simulate two cards";
inline constexpr const char* kNewPlanTrigger = "simulate new plan";

// What the reader is told when a reply cannot be finished.
inline constexpr const char* kReplyFailedMessage =
    "The coach could not finish this reply. Try again in a moment.";

// A scripted coach reply: the stream's events in order (without the final "done") and what is
// stored as the assistant's message. `failed` replies store no assistant message.
struct CoachReply {
  std::vector<nlohmann::json> events;
  std::string content;
  nlohmann::json toolDisplays = nlohmann::json::array();
  bool failed = false;
  // The exchange is stored in a new conversation, which the final "done" names.
  bool movesToNewConversation = false;
  // A further goal the coach proposes (missing fields are taken from the user's first goal).
  nlohmann::json proposedGoal = nullptr;
};

CoachReply scriptCoachReply(ServiceContext& context, const User& user, const std::string& message);

}  // namespace kova
