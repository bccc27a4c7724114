/*
 * Exposes the chat under /api/chat. Listing, creating, reading and deleting conversations answer
 * as JSON, and POST /api/chat streams the scripted reply as server-sent events. The exchange is
 * prepared and the user's message stored before any byte streams, so bad input gets a normal error
 * response. The stream then writes each event, stores the reply through Chat::finish and closes
 * with a done or error event.
 */
#include <iostream>
#include <thread>

#include "auth.h"
#include "chat.h"
#include "routes.h"

namespace kova {

namespace {

// Captures one path segment, which the handlers read back as request.matches[1].
constexpr const char* kId = "([^/]+)";

// One event of the reply stream: a single data line closed by a blank line of line feeds.
std::string streamBlock(const json& event) { return "data: " + event.dump() + "\n\n"; }

}  // namespace

void addChatRoutes(Router& router, ServiceContext& context) {
  router.get("/api/chat/conversations",
             [&context](const httplib::Request& request, httplib::Response& response) {
               const auto user = requireUser(context.store, request);
               json conversations = json::array();
               for (const auto& conversation : Chat(context).conversations(user)) {
                 conversations.push_back(toJson(conversation));
               }
               sendJson(response, {{"conversations", conversations}});
             });

  router.post("/api/chat/conversations", [&context](const httplib::Request& request,
                                                    httplib::Response& response) {
    const auto user = requireUser(context.store, request);
    // An empty body is allowed and gives the conversation the default title.
    const auto body = request.body.empty() ? json::object() : readJsonObject(request);
    sendJson(response, {{"conversation", toJson(Chat(context).createConversation(user, body))}},
             201);
  });

  router.get(std::string("/api/chat/conversations/") + kId + "/messages",
             [&context](const httplib::Request& request, httplib::Response& response) {
               const auto user = requireUser(context.store, request);
               sendJson(response, Chat(context).messages(user, request.matches[1]));
             });

  router.del(std::string("/api/chat/conversations/") + kId,
             [&context](const httplib::Request& request, httplib::Response& response) {
               const auto user = requireUser(context.store, request);
               Chat(context).deleteConversation(user, request.matches[1]);
               sendJson(response, {{"deleted", true}});
             });

  router.del("/api/chat/history",
             [&context](const httplib::Request& request, httplib::Response& response) {
               const auto user = requireUser(context.store, request);
               std::optional<std::string> conversationId;
               // When present, the parameter limits the clearing to that conversation's messages.
               if (request.has_param("conversationId")) {
                 conversationId = request.get_param_value("conversationId");
               }
               Chat(context).clearHistory(user, conversationId);
               sendJson(response, {{"cleared", true}});
             });

  router.post("/api/chat", [&context](const httplib::Request& request,
                                      httplib::Response& response) {
    const auto user = requireUser(context.store, request);
    auto exchange = Chat(context).prepare(user, readJsonObject(request));
    const auto pace = context.settings.replyPace;
    // The provider runs after this handler returns, so it holds copies of the user, the exchange
    // and the pace; only context is held by reference.
    response.set_chunked_content_provider(
        "text/event-stream", [&context, user, exchange = std::move(exchange), pace](
                                 std::size_t, httplib::DataSink& sink) {
          bool open = true;
          // Runs outside the server's exception handling: a fault must end this reply with
          // an error event, never the whole service.
          try {
            for (const auto& event : exchange.reply.events) {
              const auto block = streamBlock(event);
              // Once a write fails the reader is gone, so open stays false and no further event is
              // written.
              open = open && sink.write(block.data(), block.size());
              if (!open) break;
              // The pause follows every event sent, including the last one.
              std::this_thread::sleep_for(pace);
            }
            // The exchange is kept even when the reader went away mid-reply.
            Chat(context).finish(user, exchange);
            // The done event names the conversation, which differs from the one asked for when the
            // reply moved to a new conversation.
            if (open && !exchange.reply.failed) {
              const auto done =
                  streamBlock({{"type", "done"}, {"conversationId", exchange.conversationId}});
              sink.write(done.data(), done.size());
            }
          } catch (const std::exception& fault) {
            std::cerr << "kova-standin: POST /api/chat reply failed: " << fault.what() << std::endl;
            const auto failure = streamBlock({{"type", "error"}, {"message", kReplyFailedMessage}});
            // The error event is written only while the reader is still there.
            if (open) sink.write(failure.data(), failure.size());
          }
          // The stream is closed on every path, after success or after a fault.
          sink.done();
          return true;
        });
  });
}

}  // namespace kova
