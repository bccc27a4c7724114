#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "context.h"
#include "records.h"

namespace kova {

// Words that make the coach fail on purpose, so the UI's error path can be tried.
inline constexpr const char* kFailureTrigger = "simulate error";

// A scripted coach reply: the stream's events in order (without the final "done") and what is
// stored as the assistant's message. `failed` replies store no assistant message.
struct CoachReply {
  std::vector<nlohmann::json> events;
  std::string content;
  nlohmann::json toolDisplays = nlohmann::json::array();
  bool failed = false;
};

CoachReply scriptCoachReply(ServiceContext& context, const User& user, const std::string& message);

}  // namespace kova
