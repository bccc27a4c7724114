#pragma once

#include <optional>
#include <string>
#include <vector>

#include "coach_script.h"
#include "context.h"
#include "records.h"

namespace kova {

// A coach exchange ready to stream: the user's message is stored, the reply is scripted.
struct PreparedExchange {
  std::string conversationId;
  CoachReply reply;
};

// Conversations and messages of one user; another user's ids are "not found", never shown.
class Chat {
 public:
  explicit Chat(ServiceContext& context) : context_(context) {}

  std::vector<Conversation> conversations(const User& user);
  Conversation createConversation(const User& user, const json& body);
  json messages(const User& user, const std::string& conversationId);
  void deleteConversation(const User& user, const std::string& conversationId);
  void clearHistory(const User& user, const std::optional<std::string>& conversationId);

  PreparedExchange prepare(const User& user, const json& body);
  // Stores the assistant's reply once it has been streamed; throws when the conversation has
  // been deleted meanwhile.
  void finish(const User& user, const PreparedExchange& exchange);

 private:
  Conversation ownConversation(const User& user, const std::string& id);
  Conversation newConversation(const User& user, const std::string& title);
  void proposeGoal(const User& user, const json& fields);

  ServiceContext& context_;
};

}  // namespace kova
