/*
 * Runs one user's chat: listing, creating and deleting conversations, and a coach exchange done in
 * two steps. prepare checks the message, picks or creates the conversation, gets the scripted
 * reply and stores the user's message, all in one transaction, then returns the reply for
 * streaming. finish stores the assistant's reply once streaming is over. Every lookup passes the
 * user id, so another user's conversation reads as not found.
 */
#include "chat.h"

#include "http_support.h"
#include "secrets.h"
#include "service_error.h"
#include "values.h"

namespace kova {

namespace {

// A conversation is titled after the first words of its first message.
std::string titleFrom(const std::string& message) {
  const auto text = trim(message);
  // A short message becomes the whole title. A longer one keeps whole words while the joined words
  // stay within 46 units, then gets "…" appended. A first word longer than that gives "New
  // conversation…".
  if (utf16Length(text) <= 48) return text;
  std::string title;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const auto word = text.substr(start, end - start);
    if (utf16Length(title + word) > 46) break;
    title += (title.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return (title.empty() ? "New conversation" : title) + "…";
}

}  // namespace

std::vector<Conversation> Chat::conversations(const User& user) {
  return context_.store.listConversations(user.id);
}

Conversation Chat::ownConversation(const User& user, const std::string& id) {
  auto conversation = context_.store.findConversation(user.id, id);
  // This also covers ids owned by another user, since the lookup is keyed by user id.
  if (!conversation) throw notFound("Conversation not found.");
  return *conversation;
}

Conversation Chat::newConversation(const User& user, const std::string& title) {
  const auto now = formatUtc(context_.clock.now());
  Conversation conversation;
  conversation.id = newUuid();
  conversation.userId = user.id;
  conversation.title = title;
  conversation.createdAt = conversation.updatedAt = now;
  context_.store.insertConversation(conversation);
  return conversation;
}

Conversation Chat::createConversation(const User& user, const json& body) {
  std::string title = "New conversation";
  // Without a title the default stays; a given title is trimmed and must then be 1 to 120 units
  // long.
  if (const auto asked = Fields(body).optionalString("title")) {
    title = trim(*asked);
    const auto length = utf16Length(title);
    if (length < 1 || length > 120) throw badRequest("Title must be 1 to 120 characters.");
  }
  return newConversation(user, title);
}

json Chat::messages(const User& user, const std::string& conversationId) {
  const auto conversation = ownConversation(user, conversationId);
  json messages = json::array();
  for (const auto& message : context_.store.listMessages(conversation.id)) {
    messages.push_back(toJson(message));
  }
  return {{"conversation", toJson(conversation)}, {"messages", messages}};
}

void Chat::deleteConversation(const User& user, const std::string& conversationId) {
  if (!context_.store.deleteConversation(user.id, conversationId)) {
    throw notFound("Conversation not found.");
  }
}

void Chat::clearHistory(const User& user, const std::optional<std::string>& conversationId) {
  if (!conversationId) {
    context_.store.deleteAllConversations(user.id);
    return;
  }
  // With an id, only that conversation's messages are deleted and the conversation remains;
  // without one, every conversation of the user is deleted.
  context_.store.deleteMessages(ownConversation(user, *conversationId).id);
}

PreparedExchange Chat::prepare(const User& user, const json& body) {
  const Fields fields(body);
  const auto message = fields.requiredString("message");
  const auto length = utf16Length(message);
  // The length counts UTF-16 units on the untrimmed text.
  if (length < 1 || length > 4000) throw badRequest("Message must be 1 to 4000 characters.");
  const auto askedId = fields.nullableString("conversationId");
  // A null or missing conversationId starts a new conversation; any other value must be a UUID.
  if (askedId && !isUuid(*askedId)) throw badRequest("conversationId must be a UUID.");

  const auto prepared = context_.store.transaction([&] {
    auto conversation =
        askedId ? ownConversation(user, *askedId) : newConversation(user, titleFrom(message));
    // A conversation still holding the default title is renamed after this message.
    if (askedId && conversation.title == "New conversation") {
      context_.store.renameConversation(conversation.id, titleFrom(message));
    }
    auto reply = scriptCoachReply(context_, user, message);
    // The scripted reply can move the exchange, and then the user's message is stored in the new
    // conversation.
    if (reply.movesToNewConversation) conversation = newConversation(user, titleFrom(message));
    // A proposal made when the user has no goals throws here, before the message is stored.
    if (!reply.proposedGoal.is_null()) proposeGoal(user, reply.proposedGoal);
    const auto now = formatUtc(context_.clock.now());
    context_.store.insertMessage(
        ChatMessage{newUuid(), user.id, conversation.id, "user", message, json::array(), now});
    context_.store.touchConversation(conversation.id, now);
    return PreparedExchange{conversation.id, std::move(reply)};
  });
  return prepared;
}

void Chat::proposeGoal(const User& user, const json& fields) {
  const auto goals = context_.store.listGoals(user.id);
  // Goals come from onboarding, which proposes the first one, and the first listed goal serves as
  // the template here.
  if (goals.empty()) throw badRequest("Finish onboarding before the coach proposes more plans.");
  const auto now = formatUtc(context_.clock.now());
  json goal = goals.front();
  // The reply's fields overlay the template first, so the id, status, proposedBy and timestamps
  // set after them always win.
  goal.update(fields);
  goal["id"] = newUuid();
  goal["status"] = "proposed";
  goal["proposedBy"] = "system";
  for (const char* key : {"acceptedAt", "pausedAt", "completedAt", "archivedAt"})
    goal[key] = nullptr;
  goal["createdAt"] = goal["updatedAt"] = now;
  context_.store.insertGoal(goal);
}

void Chat::finish(const User& user, const PreparedExchange& exchange) {
  // A failed reply is not stored, so only the user's message remains.
  if (exchange.reply.failed) return;
  context_.store.transaction([&] {
    // The conversation may have been deleted while its reply streamed; the reply goes with it.
    ownConversation(user, exchange.conversationId);
    const auto now = formatUtc(context_.clock.now());
    context_.store.insertMessage(ChatMessage{newUuid(), user.id, exchange.conversationId,
                                             "assistant", exchange.reply.content,
                                             exchange.reply.toolDisplays, now});
    context_.store.touchConversation(exchange.conversationId, now);
  });
}

}  // namespace kova
