/*
 * Connects a page in one web view to the host's invoke handler through two injected scripts and a
 * WebKit script-message handler with replies. The page calls the main-world `invoke`, which posts
 * a numbered window message. The isolated-world relay serializes that call with the page origin,
 * checks its size and sends it to the handler. `on_message` parses the text with
 * `read_invoke_call` and hands the request, with a `ScriptMessageReply`, to the delivery function.
 * The reply's answer is queued onto the main loop, returned to the relay, and posted back under
 * the same number to settle the page's pending promise.
 */
#include "shell/gtk/invoke_channel.hpp"

#include <atomic>
#include <optional>

#include "host/invoke_call.hpp"

namespace kova::shell::gtk {
namespace {

// This name must match `window.webkit.messageHandlers.kova` in the relay and the `::kova` detail
// of the connected signal.
constexpr const char* kHandlerName = "kova";
// The handler is registered and the relay injected in this world, while the page bridge runs in
// the main world, so page scripts only reach the host through window messages.
constexpr const char* kBridgeWorld = "kova-bridge";

// Main world: the object the desktop bridge looks for. Calls and answers travel as window messages
// from and to this same window.
constexpr const char* kPageBridgeScript = R"js((() => {
  if (window.__kovaHost) return;
  let lastCall = 0;
  const pending = new Map();
  window.addEventListener("message", (event) => {
    const answer = event.data;
    if (event.source !== window || !answer || typeof answer.kovaHostAnswer !== "number") return;
    const call = pending.get(answer.kovaHostAnswer);
    if (!call) return;
    pending.delete(answer.kovaHostAnswer);
    if (answer.ok) call.resolve(answer.value);
    else call.reject(new Error(answer.error));
  });
  const invoke = (command, args = {}) =>
    new Promise((resolve, reject) => {
      const id = ++lastCall;
      pending.set(id, { resolve, reject });
      window.postMessage({ kovaHostCall: id, command, args }, "*");
    });
  Object.defineProperty(window, "__kovaHost", { value: Object.freeze({ invoke }) });
})();)js";

// Isolated world: relays this window's own calls to the host with the page's origin.
constexpr const char* kRelayScript = R"js((() => {
  const handler = window.webkit.messageHandlers.kova;
  window.addEventListener("message", (event) => {
    const call = event.data;
    if (event.source !== window || !call || typeof call.kovaHostCall !== "number") return;
    const answer = (fields) => window.postMessage({ kovaHostAnswer: call.kovaHostCall, ...fields }, "*");
    let text;
    try {
      text = JSON.stringify({ origin: location.origin, command: call.command, args: call.args });
    } catch (error) {
      answer({ ok: false, error: "the call is not a host command" });
      return;
    }
    if (text.length > MOST_CALL_BYTES) {
      answer({ ok: false, error: "the call is larger than " + MOST_CALL_BYTES + " bytes" });
      return;
    }
    handler
      .postMessage(text)
      .then(
        (json) => answer({ ok: true, value: JSON.parse(json) }),
        (error) => answer({ ok: false, error: String(error && error.message ? error.message : error) }),
      );
  });
})();)js";

// One queued answer, owning one reference each to `reply` and `context`; a set `json` means
// success, otherwise `error` is the rejection text.
struct Answer {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::optional<std::string> json;
  std::string error;
};

// WebKit objects are touched on the event-loop thread only, whichever thread answered.
void answer_on_main_thread(Answer answer) {
  // The idle callback runs once (G_SOURCE_REMOVE), then the destroy notify drops the references
  // and frees the heap copy, so the copy is freed whether or not the callback ran.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* answer = static_cast<Answer*>(data);
        if (answer->json) {
          // Sent as text and parsed by the relay: WebKit's reply channel does not keep the order
          // of an object's members.
          JSCValue* value = jsc_value_new_string(answer->context, answer->json->c_str());
          webkit_script_message_reply_return_value(answer->reply, value);
          g_object_unref(value);
        } else {
          webkit_script_message_reply_return_error_message(answer->reply, answer->error.c_str());
        }
        return G_SOURCE_REMOVE;
      },
      new Answer{std::move(answer)},
      [](gpointer data) {
        auto* answer = static_cast<Answer*>(data);
        webkit_script_message_reply_unref(answer->reply);
        g_object_unref(answer->context);
        delete answer;
      });
}

// Adapts a WebKit reply to the host's reply interface, which may be answered from any thread; the
// atomic exchange on `answered_` lets only the first resolve, reject or destruction send anything.
class ScriptMessageReply : public host::InvokeReply {
 public:
  // Takes its own references, because the signal handler only borrows the reply and context and
  // the reply may be answered after it returns.
  ScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_{webkit_script_message_reply_ref(reply)},
        context_{JSC_CONTEXT(g_object_ref(context))} {}
  ScriptMessageReply(const ScriptMessageReply&) = delete;
  ScriptMessageReply& operator=(const ScriptMessageReply&) = delete;

  // A reply dropped unanswered still rejects, so the relay's `postMessage` promise settles and the
  // page's pending entry is cleared.
  ~ScriptMessageReply() override {
    if (!answered_.exchange(true)) {
      send({.json = std::nullopt, .error = "the host ended the call without an answer"});
    }
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }

  void resolve(nlohmann::ordered_json value) override {
    if (!answered_.exchange(true)) {
      // Compact dump (indent -1); `replace` substitutes invalid UTF-8 instead of throwing, and
      // non-ASCII text is kept unescaped.
      send({.json = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
            .error = {}});
    }
  }

  void reject(std::string message) override {
    if (!answered_.exchange(true)) {
      send({.json = std::nullopt, .error = std::move(message)});
    }
  }

 private:
  struct Content {
    std::optional<std::string> json;
    std::string error;
  };

  // Each send takes fresh references for the queued answer, so the idle callback does not depend
  // on this object still existing when it runs.
  void send(Content content) {
    answer_on_main_thread({.reply = webkit_script_message_reply_ref(reply_),
                           .context = JSC_CONTEXT(g_object_ref(context_)),
                           .json = std::move(content.json),
                           .error = std::move(content.error)});
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  std::atomic<bool> answered_{false};
};

// Per-view state handed to the signal handler, freed by the closure's destroy notify when the
// handler is disconnected.
struct Channel {
  std::string window_label;
  InvokeDelivery deliver;
};

// Returns TRUE on every path, telling WebKit the reply is taken care of here, even when it is
// answered later.
gboolean on_message(WebKitUserContentManager* /*manager*/, JSCValue* message,
                    WebKitScriptMessageReply* reply, gpointer data) {
  const auto* channel = static_cast<const Channel*>(data);
  auto answer = std::make_shared<ScriptMessageReply>(reply, jsc_value_get_context(message));
  // A message that is not a string is parsed as empty text, so it takes the same path as any
  // malformed call.
  g_autofree char* text = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
  host::Result<host::InvokeCall> call = host::read_invoke_call(text != nullptr ? text : "");
  if (!call.ok()) {
    answer->reject(call.error());
    return TRUE;
  }
  // The window label comes from attach time, not from the message, so a page cannot choose which
  // window it speaks for.
  channel->deliver({.window_label = channel->window_label,
                    .origin = std::move(call.value().origin),
                    .command = std::move(call.value().command),
                    .arguments = std::move(call.value().arguments)},
                   std::move(answer));
  return TRUE;
}

// Both scripts go into the top frame only and run at document start, before the page's own
// scripts; a null world means the main world.
void add_top_frame_script(WebKitUserContentManager* content_manager, const char* source,
                          const char* world) {
  WebKitUserScript* script =
      world == nullptr
          ? webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
          : webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             nullptr, nullptr);
  webkit_user_content_manager_add_script(content_manager, script);
  webkit_user_script_unref(script);
}

}  // namespace

void attach_invoke_channel(WebKitUserContentManager* content_manager, std::string window_label,
                           InvokeDelivery deliver) {
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_manager, kHandlerName, kBridgeWorld);
  // The channel lives as long as the content manager, which lives as long as its window.
  auto* channel = new Channel{std::move(window_label), std::move(deliver)};
  // The `::kova` detail limits this handler to messages sent to `kHandlerName`.
  g_signal_connect_data(
      content_manager, "script-message-with-reply-received::kova", G_CALLBACK(on_message), channel,
      [](gpointer data, GClosure*) { delete static_cast<Channel*>(data); }, G_CONNECT_DEFAULT);
  add_top_frame_script(content_manager, kPageBridgeScript, nullptr);
  // The relay refuses an oversized call before it crosses; the host checks again.
  const std::string relay =
      "{ const MOST_CALL_BYTES = " + std::to_string(host::kMostInvokeCallBytes) + ";\n" +
      kRelayScript + "\n}";
  add_top_frame_script(content_manager, relay.c_str(), kBridgeWorld);
}

}  // namespace kova::shell::gtk
