#include <gtest/gtest.h>

#include "test_server.h"
#include "values.h"

namespace kova::testing {
namespace {

// status stays 0 when the request could not be sent at all, and events are only filled for a 200
// reply. chunks counts how many pieces the body arrived in.
struct Stream {
  int status = 0;
  std::string contentType;
  std::vector<json> events;
  std::string raw;
  std::size_t chunks = 0;
};

Stream streamChat(RunningStandin& standin, const std::string& token, const json& body) {
  // A fresh client per call, with the request built by hand so a content receiver can be attached.
  auto http = standin.client();
  Stream stream;
  httplib::Request request;
  request.method = "POST";
  request.path = "/api/chat";
  request.headers = {{"Authorization", "Bearer " + token}, {"Accept", "text/event-stream"}};
  request.body = body.dump();
  request.set_header("Content-Type", "application/json");
  // Called once per received piece; the whole body is kept in raw and parsed only after send
  // returns. Returning true keeps the transfer going.
  request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t,
                                 std::uint64_t) {
    stream.raw.append(data, length);
    ++stream.chunks;
    return true;
  };
  const auto result = http.send(request);
  if (!result) return stream;
  stream.status = result->status;
  stream.contentType = result->get_header_value("Content-Type");
  // Nothing is parsed on a refusal, so events stays empty.
  if (stream.status != 200) return stream;  // a refusal is a JSON error, not a stream
  // The UI's framing: blocks end at a blank line of line feeds; only data lines count.
  std::size_t start = 0;
  // Splits on LF-only blank lines; a CRLF-framed stream would not split here. Each block must be
  // exactly one "data: " line; substr(6) drops that six-character prefix, and json::parse throws,
  // failing the test, if the payload is not JSON.
  for (auto end = stream.raw.find("\n\n"); end != std::string::npos;
       end = stream.raw.find("\n\n", start)) {
    const auto block = stream.raw.substr(start, end - start);
    EXPECT_EQ(block.rfind("data: ", 0), 0u) << block;
    EXPECT_EQ(block.find('\n'), std::string::npos) << block;
    stream.events.push_back(json::parse(block.substr(6)));
    start = end + 2;
  }
  // Text left after the last blank line would be an unterminated event.
  EXPECT_EQ(start, stream.raw.size()) << "text after the last event";
  return stream;
}

TEST(Chat, ASleepQuestionStreamsToolEventsACardTextAndDone) {
  RunningStandin standin;
  const auto token = standin.signUp("sleeper@example.com");
  const auto stream = streamChat(standin, token, {{"message", "How did I sleep last night?"}});
  EXPECT_EQ(stream.status, 200);
  EXPECT_EQ(stream.contentType, "text/event-stream");
  EXPECT_EQ(stream.raw.find('\r'), std::string::npos);
  // The minimum is tool start, tool done, at least one text delta and done.
  ASSERT_GE(stream.events.size(), 4u);
  // More than three chunks shows the reply was streamed rather than sent in one write.
  EXPECT_GT(stream.chunks, 3u) << "the reply should arrive in pieces";

  EXPECT_EQ(stream.events[0]["type"], "tool");
  EXPECT_EQ(stream.events[0]["phase"], "start");
  EXPECT_EQ(stream.events[1]["phase"], "done");
  std::string text;
  std::optional<json> card;
  // The reply text is the concatenation of every delta, and card keeps the last tool_result
  // display.
  for (const auto& event : stream.events) {
    if (event["type"] == "delta") text += event["text"].get<std::string>();
    if (event["type"] == "tool_result") card = event["display"];
  }
  const auto& done = stream.events.back();
  EXPECT_EQ(done["type"], "done");
  ASSERT_TRUE(isUuid(done["conversationId"].get<std::string>()));
  EXPECT_FALSE(text.empty());
  if (card) {  // a day without watch data has no card
    EXPECT_EQ((*card)["kind"], "garmin_day");
    EXPECT_EQ((*card)["source"], "Garmin");
    // The card's trend holds seven points with exactly one marked as the target.
    ASSERT_EQ((*card)["trend"]["points"].size(), 7u);
    int targets = 0;
    for (const auto& point : (*card)["trend"]["points"]) targets += point["isTarget"] ? 1 : 0;
    EXPECT_EQ(targets, 1);
    EXPECT_NE(text.find("| Signal | Value |"), std::string::npos);
    EXPECT_NE(text.find("](https://"), std::string::npos);
  }

  // Both messages are stored, the reply with its card.
  const std::string conversationId = done["conversationId"];
  // The stored assistant content must equal the streamed deltas joined together. The conversation
  // title is taken from the first user message, and messageCount counts both roles.
  const auto messages = standin.call(
      "GET", "/api/chat/conversations/" + conversationId + "/messages", std::nullopt, token);
  ASSERT_EQ(messages.body["messages"].size(), 2u);
  EXPECT_EQ(messages.body["messages"][0]["role"], "user");
  EXPECT_EQ(messages.body["messages"][1]["role"], "assistant");
  EXPECT_EQ(messages.body["messages"][1]["content"], text);
  EXPECT_EQ(messages.body["messages"][1]["toolDisplays"].size(), card ? 1u : 0u);
  EXPECT_EQ(messages.body["conversation"]["title"], "How did I sleep last night?");
  EXPECT_EQ(messages.body["conversation"]["messageCount"], 2);

  // A follow-up in the same conversation stays there.
  const auto next = streamChat(
      standin, token, {{"message", "And my recovery?"}, {"conversationId", conversationId}});
  EXPECT_EQ(next.events.back()["conversationId"], conversationId);
  // The follow-up named the conversation, so there is still only one conversation.
  EXPECT_EQ(standin.call("GET", "/api/chat/conversations", std::nullopt, token)
                .body["conversations"]
                .size(),
            1u);
}

TEST(Chat, TheTriggerWordProducesTheErrorEvent) {
  RunningStandin standin;
  const auto token = standin.signUp("failing@example.com");
  // The trigger phrase makes the stream end with an error event instead of done.
  const auto stream = streamChat(standin, token, {{"message", "please simulate error now"}});
  ASSERT_FALSE(stream.events.empty());
  EXPECT_EQ(stream.events.back()["type"], "error");
  EXPECT_TRUE(stream.events.back()["message"].is_string());
}

TEST(Chat, RequestsAreCheckedBeforeTheStreamStarts) {
  RunningStandin standin;
  const auto token = standin.signUp("checks@example.com");
  struct Case {
    json body;
    int status;
  };
  // These are refused with a plain JSON error before any stream starts: an empty message, one over
  // 4000 characters, a non-string message and a malformed id all give 400. A well-formed id that
  // matches no conversation gives 404.
  const std::vector<Case> cases = {
      {{{"message", ""}}, 400},
      {{{"message", std::string(4001, 'm')}}, 400},
      {{{"message", 42}}, 400},
      {{{"message", "hi"}, {"conversationId", "not-a-uuid"}}, 400},
      {{{"message", "hi"}, {"conversationId", "6f1c2a8e-3b1d-4c1e-9f7a-1b2c3d4e5f60"}}, 404},
  };
  for (const auto& c : cases) {
    const auto reply = standin.call("POST", "/api/chat", c.body, token);
    EXPECT_EQ(reply.status, c.status) << c.body.dump();
    EXPECT_TRUE(reply.body["error"].is_string());
  }
  // Without a session the endpoint answers 401.
  EXPECT_EQ(standin.call("POST", "/api/chat", json{{"message", "hi"}}).status, 401);
}

TEST(Chat, ConversationsBelongToTheirOwnerAlone) {
  RunningStandin standin;
  const auto ana = standin.signUp("ana@example.com");
  const auto ben = standin.signUp("ben@example.com");
  const auto created = standin.call("POST", "/api/chat/conversations", json::object(), ana);
  EXPECT_EQ(created.status, 201);
  const std::string id = created.body["conversation"]["id"];
  streamChat(standin, ana, {{"message", "Hello coach"}, {"conversationId", id}});

  const auto path = "/api/chat/conversations/" + id;
  // For another account, reading, deleting, clearing history of and chatting into the conversation
  // all answer 404, as if it did not exist.
  EXPECT_EQ(standin.call("GET", path + "/messages", std::nullopt, ben).status, 404);
  EXPECT_EQ(standin.call("DELETE", path, std::nullopt, ben).status, 404);
  EXPECT_EQ(
      standin.call("DELETE", "/api/chat/history?conversationId=" + id, std::nullopt, ben).status,
      404);
  EXPECT_EQ(streamChat(standin, ben, {{"message", "hi"}, {"conversationId", id}}).status, 404);
  EXPECT_TRUE(standin.call("GET", "/api/chat/conversations", std::nullopt, ben)
                  .body["conversations"]
                  .empty());

  // Clearing history empties the messages but keeps the conversation; deleting afterwards removes
  // it, so reading its messages becomes 404.
  const auto cleared =
      standin.call("DELETE", "/api/chat/history?conversationId=" + id, std::nullopt, ana);
  EXPECT_EQ(cleared.status, 200);
  EXPECT_TRUE(cleared.body.is_object());
  EXPECT_TRUE(standin.call("GET", path + "/messages", std::nullopt, ana).body["messages"].empty());
  const auto deleted = standin.call("DELETE", path, std::nullopt, ana);
  EXPECT_EQ(deleted.status, 200);
  EXPECT_TRUE(deleted.body.is_object());
  EXPECT_EQ(standin.call("GET", path + "/messages", std::nullopt, ana).status, 404);
}

TEST(Chat, ConversationsSurviveARestart) {
  RunningStandin standin;
  const auto token = standin.signUp("restart@example.com");
  // The restart keeps the conversation and both of its messages.
  const auto stream = streamChat(standin, token, {{"message", "Remember me"}});
  standin.restart();
  const auto list = standin.call("GET", "/api/chat/conversations", std::nullopt, token);
  ASSERT_EQ(list.body["conversations"].size(), 1u);
  EXPECT_EQ(list.body["conversations"][0]["id"], stream.events.back()["conversationId"]);
  EXPECT_EQ(list.body["conversations"][0]["messageCount"], 2);
}

}  // namespace
}  // namespace kova::testing

namespace kova::testing {
namespace {

// Joins the text of every delta event in order, as the UI shows it.
std::string replyText(const Stream& stream) {
  std::string text;
  for (const auto& event : stream.events) {
    if (event["type"] == "delta") text += event["text"].get<std::string>();
  }
  return text;
}

// Keeps events of one type in their original order.
std::vector<json> eventsOfType(const Stream& stream, const std::string& type) {
  std::vector<json> found;
  for (const auto& event : stream.events) {
    if (event["type"] == type) found.push_back(event);
  }
  return found;
}

TEST(ChatTriggers, TheSwitchTriggerStoresTheExchangeInANewConversationThatDoneNames) {
  RunningStandin standin;
  const auto token = standin.signUp("switch@example.com");
  const auto asked = standin.call("POST", "/api/chat/conversations", json::object(), token)
                         .body["conversation"]["id"]
                         .get<std::string>();
  // The switch trigger stores the exchange in a new conversation. The done event reports that new
  // id, and the conversation asked for stays empty.
  const auto stream = streamChat(
      standin, token, {{"message", "simulate switch please"}, {"conversationId", asked}});
  const auto named = stream.events.back()["conversationId"].get<std::string>();
  EXPECT_NE(named, asked);
  const auto moved =
      standin.call("GET", "/api/chat/conversations/" + named + "/messages", std::nullopt, token);
  EXPECT_EQ(moved.body["messages"].size(), 2u);
  EXPECT_TRUE(
      standin.call("GET", "/api/chat/conversations/" + asked + "/messages", std::nullopt, token)
          .body["messages"]
          .empty());
}

TEST(ChatTriggers, TheMarkdownTriggerCarriesEveryHostileConstruct) {
  RunningStandin standin;
  const auto token = standin.signUp("markdown@example.com");
  const auto text = replyText(streamChat(standin, token, {{"message", "simulate markdown"}}));
  // Each fragment must reach the client verbatim in the joined reply text, unescaped and
  // unstripped.
  for (const char* piece : {"<script>", "javascript:", "data:text/html", "![", "[^1]: ", "- [x] ",
                            "|---|", "```\nplain"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  }
}

TEST(ChatTriggers, AToolRunCanEndInErrorAndAReplyCanCarryTwoCards) {
  RunningStandin standin;
  const auto token = standin.signUp("tools@example.com");
  // A failed tool run still sends exactly two tool events, the second with phase "error".
  const auto failed =
      eventsOfType(streamChat(standin, token, {{"message", "simulate tool error"}}), "tool");
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed.back()["phase"], "error");

  // Both cards are streamed and both are stored on the assistant message.
  const auto stream = streamChat(standin, token, {{"message", "simulate two cards"}});
  ASSERT_EQ(eventsOfType(stream, "tool_result").size(), 2u);
  const auto id = stream.events.back()["conversationId"].get<std::string>();
  const auto stored =
      standin.call("GET", "/api/chat/conversations/" + id + "/messages", std::nullopt, token);
  EXPECT_EQ(stored.body["messages"][1]["toolDisplays"].size(), 2u);
}

TEST(ChatTriggers, TheNewPlanTriggerProposesASecondGoalBesideTheFirst) {
  RunningStandin standin;
  const auto token = standin.signUp("plans@example.com");
  // Completing onboarding without any calibration still proposes a first goal, which is activated
  // here.
  standin.call("POST", "/api/onboarding/complete", std::nullopt, token);
  const auto first = standin.call("GET", "/api/goals", std::nullopt, token).body["goals"][0];
  standin.call("POST", "/api/goals/" + first["id"].get<std::string>() + "/activate", json::object(),
               token);
  streamChat(standin, token, {{"message", "simulate new plan"}});
  // The trigger adds a second, proposed goal and leaves the active one in place, listed first.
  const auto goals = standin.call("GET", "/api/goals", std::nullopt, token).body["goals"];
  ASSERT_EQ(goals.size(), 2u);
  EXPECT_EQ(goals[0]["status"], "active");
  EXPECT_EQ(goals[1]["status"], "proposed");
  EXPECT_EQ(goals[1]["title"], "Wind down earlier");
}

}  // namespace
}  // namespace kova::testing
