/*
 * Routes each page invoke by command name and answers its shared InvokeReply. Each branch either
 * answers directly or hands the reply to an overlay callback or a background task that answers it.
 * The origin is checked before any name. Arguments are decoded on the calling thread before work
 * is spawned, so bad arguments are rejected at once. Blocking work, meaning the Screen Time script
 * and the credential store, runs on tasks_. Page operations must pass permit_page_operation before
 * they act.
 */
#include "host/command_dispatcher.hpp"

#include "host/app_config.hpp"
#include "host/app_events.hpp"
#include "host/command_arguments.hpp"
#include "host/device_capabilities.hpp"
#include "host/overlays.hpp"
#include "host/page_permissions.hpp"
#include "host/session_token.hpp"

namespace kova::host {
namespace {

// An Outcome carries no value, so success resolves with JSON null.
void answer(InvokeReply& reply, const Outcome& outcome) {
  if (outcome.ok()) {
    reply.resolve(nullptr);
  } else {
    reply.reject(outcome.error());
  }
}

void answer(InvokeReply& reply, Result<nlohmann::ordered_json> result) {
  if (result.ok()) {
    reply.resolve(std::move(result.value()));
  } else {
    reply.reject(result.error());
  }
}

// The callback runs after show_overlay's posted steps finish, so it shares ownership of the reply
// to keep it alive past this call.
void start_overlay(AppHandle& app, Overlay overlay, std::shared_ptr<InvokeReply> reply) {
  show_overlay(app, overlay, [reply](const Outcome& outcome) { answer(*reply, outcome); });
}

// A page closing its own window gets the same treatment as every close: the window is hidden.
Outcome close_own_window(AppHandle& app, const std::string& label) {
  Window* window = app.find_window(label);
  if (window == nullptr) {
    return Outcome::failure("window " + label + " is not available");
  }
  // Success only means the event was handed to handle_window_event; what that handler does is not
  // reported back.
  WindowEvent event{.kind = WindowEventKind::close_requested};
  handle_window_event(app, *window, event);
  return Outcome::success();
}

void run_page_operation(AppHandle& app, const InvokeRequest& request, InvokeReply& reply) {
  const std::string& operation = request.command;
  if (operation == "opener.open_url") {
    Result<std::string> address = decode_string_argument(operation, request.arguments, "url");
    if (!address.ok()) {
      reply.reject(address.error());
      return;
    }
    // The address goes through the permission set before app.open_external sees it; a refusal is
    // answered as the failure itself.
    Outcome permitted = permit_page_operation(operation, request.window_label, address.value());
    answer(reply, permitted.ok() ? app.open_external(address.value()) : permitted);
    return;
  }
  // The only other operation the permission set grants is "window.close".
  Outcome permitted = permit_page_operation(operation, request.window_label);
  // Any other dotted name arrives here without an address, and permit_page_operation refuses it
  // unless it is window.close.
  answer(reply, permitted.ok() ? close_own_window(app, request.window_label) : permitted);
}

}  // namespace

CommandDispatcher::CommandDispatcher(std::shared_ptr<BackgroundTasks> tasks,
                                     ScreenTimeRunner screen_time)
    : tasks_{std::move(tasks)},
      screen_time_{std::make_shared<const ScreenTimeRunner>(std::move(screen_time))} {}

void CommandDispatcher::operator()(AppHandle& app, const InvokeRequest& request,
                                   std::shared_ptr<InvokeReply> reply) const {
  const std::string& command = request.command;
  // Checked first, so a call from another origin is refused whatever command it names.
  if (request.origin != kAppOrigin) {
    reply->reject("calls from " + request.origin + " are not accepted");
  } else if (command == "show_lock_overlay") {
    start_overlay(app, Overlay::lock, std::move(reply));
  } else if (command == "show_focus_overlay") {
    start_overlay(app, Overlay::focus, std::move(reply));
  } else if (command == "get_device_capabilities") {
    reply->resolve(device_capabilities());
  } else if (command == "get_local_screentime_summary") {
    // A bad argument is rejected here, and no task is started for it.
    Result<ScreenTimeRequest> decoded = decode_screen_time_request(command, request.arguments);
    if (!decoded.ok()) {
      reply->reject(decoded.error());
      return;
    }
    // The task runs after this call returns, so it takes the runner and the reply by shared
    // pointer and the request by value.
    tasks_->spawn([runner = screen_time_, summary = std::move(decoded.value()), reply] {
      answer(*reply, runner->summary(summary));
    });
  } else if (command == "read_session_token") {
    // The credential store is captured by reference, so it must outlive the spawned task.
    tasks_->spawn(
        [&store = app.credential_store(), reply] { reply->resolve(read_session_token(store)); });
  } else if (command == "write_session_token") {
    Result<std::string> token = decode_string_argument(command, request.arguments, "token");
    if (!token.ok()) {
      reply->reject(token.error());
      return;
    }
    tasks_->spawn([&store = app.credential_store(), token = std::move(token.value()), reply] {
      write_session_token(store, token);
      reply->resolve(nullptr);
    });
  } else if (command == "delete_session_token") {
    tasks_->spawn([&store = app.credential_store(), reply] {
      delete_session_token(store);
      reply->resolve(nullptr);
    });
  } else if (is_page_operation(command)) {
    run_page_operation(app, request, *reply);
  } else {
    reply->reject("command " + command + " not found");
  }
}

}  // namespace kova::host
