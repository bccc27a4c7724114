/*
 * Sets up a web context and web view for the app: cookies on disk, notification permission for the
 * app origin, unthrottled timers while hidden, WebDriver automation, and navigation rules. The
 * policy handler refuses every load that leaves the app origin, and every new-window request, and
 * may hand user-requested links to the system. The load-changed handler catches a top page that
 * still commits elsewhere and sends it back to the last app page recorded on the view.
 */
#include "shell/gtk/page_hosting.hpp"

#include <array>
#include <iostream>
#include <string_view>

#include "host/app_config.hpp"
#include "host/page_permissions.hpp"

namespace kova::shell::gtk {
namespace {

// The prefix only matches at a boundary: with origin O, the addresses "O", "O/a", "O?q" and "O#h"
// match, but O followed directly by more host text does not.
bool on_app_origin(std::string_view address) {
  const std::string origin = std::string{host::kAppOrigin};
  return address == origin || address.starts_with(origin + "/") ||
         address.starts_with(origin + "?") || address.starts_with(origin + "#");
}

// Empty documents that frames start with belong to the page that made them.
bool is_blank_document(std::string_view address) {
  return address == "about:blank" || address == "about:srcdoc";
}

gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer hand_links_to_system) {
  // Decisions on received responses keep WebKit's default handling; only navigation and new-window
  // actions are checked here.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view target = address != nullptr ? address : "";
  // A new-window request is never loaded in this view, even when it targets the app origin.
  const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  if (!new_window && (on_app_origin(target) || is_blank_document(target))) {
    return FALSE;
  }
  const guint modifiers = webkit_navigation_action_get_modifiers(action);
  const bool link =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  // The address goes to the system only when the user asked for it: a new-window request, a link
  // clicked with Ctrl or Shift, or any user gesture.
  const bool asks_for_outside = new_window ||
                                (link && (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0) ||
                                webkit_navigation_action_is_user_gesture(action);
  // The launch result is dropped; the navigation is refused either way.
  if (GPOINTER_TO_INT(hand_links_to_system) != 0 && asks_for_outside && !on_app_origin(target) &&
      host::is_openable_address(target)) {
    (void)open_with_system(address);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The policy cannot tell a frame's empty document from the top page's, so a top page that still
// left the app origin (`location = "about:blank"`) is sent back to the last app page it showed.
void on_top_page_committed(WebKitWebView* view, WebKitLoadEvent load_event, gpointer /*data*/) {
  // Only committed loads are checked, since at that point the view's URI is the page actually
  // shown.
  if (load_event != WEBKIT_LOAD_COMMITTED) {
    return;
  }
  const char* address = webkit_web_view_get_uri(view);
  const std::string_view shown = address != nullptr ? address : "";
  if (on_app_origin(shown)) {
    // The copy is stored on the view and freed with g_free when it is replaced or the view is
    // finalized.
    g_object_set_data_full(G_OBJECT(view), "kova-last-app-page", g_strdup(address), g_free);
    return;
  }
  const auto* last =
      static_cast<const char*>(g_object_get_data(G_OBJECT(view), "kova-last-app-page"));
  // With no app page recorded yet, the view goes back to the origin's root, "/".
  const std::string back = last != nullptr ? last : std::string{host::kAppOrigin} + "/";
  webkit_web_view_load_uri(view, back.c_str());
}

WebKitWebView* on_automation_view_wanted(WebKitAutomationSession* /*session*/, gpointer data) {
  auto* main_view = static_cast<std::function<WebKitWebView*()>*>(data);
  return (*main_view)();
}

struct AutomationSetup {
  std::string name;  // what WebDriver clients give as browserName
  std::function<WebKitWebView*()> main_view;
};

void on_automation_started(WebKitWebContext* /*context*/, WebKitAutomationSession* session,
                           gpointer data) {
  auto* setup = static_cast<AutomationSetup*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, setup->name.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The pointer into `setup` stays valid because `setup` is freed only when this context's handler
  // is disconnected.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view_wanted),
                   &setup->main_view);
}

}  // namespace

void keep_cookies_on_disk(WebKitWebContext* web_context, const std::string& folder_name) {
  g_autofree gchar* folder = g_build_filename(g_get_user_data_dir(), folder_name.c_str(), nullptr);
  // The folder is created with mode 0700; on failure the cookie manager is left unchanged.
  if (g_mkdir_with_parents(folder, 0700) != 0) {
    std::cerr << "kova: cookies are kept for this run only: cannot create " << folder << '\n';
    return;
  }
  g_autofree gchar* file = g_build_filename(folder, "cookies.sqlite", nullptr);
  webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(web_context),
                                               file, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
}

void grant_app_notifications(WebKitWebContext* web_context) {
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(host::kAppOrigin.data());
  GList* allowed = g_list_append(nullptr, origin);
  // The app origin is the only allowed entry and the disallowed list is empty, so other origins
  // get the usual permission request.
  webkit_web_context_initialize_notification_permissions(web_context, allowed, nullptr);
  g_list_free(allowed);
  webkit_security_origin_unref(origin);
}

void keep_timers_punctual_when_hidden(WebKitWebView* web_view) {
  WebKitSettings* settings = webkit_web_view_get_settings(web_view);
  WebKitFeatureList* features = webkit_settings_get_all_features();
  // The feature is found by identifier; when no feature has that identifier, no setting changes.
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_strcmp0(webkit_feature_get_identifier(feature), "HiddenPageDOMTimerThrottling") == 0) {
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
  }
  webkit_feature_list_unref(features);
}

void keep_on_app_origin(WebKitWebView* web_view, bool hand_links_to_system) {
  // The flag travels inside the pointer value, so no storage has to be kept or freed.
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy),
                   GINT_TO_POINTER(hand_links_to_system ? 1 : 0));
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_top_page_committed), nullptr);
}

host::Outcome open_with_system(const std::string& address) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    // When GLib gives no error text, the message names the address instead.
    std::string message = error != nullptr ? error->message : "no handler for " + address;
    g_clear_error(&error);
    return host::Outcome::failure(message);
  }
  return host::Outcome::success();
}

void allow_automation(WebKitWebContext* web_context, const host::AppIdentity& identity,
                      std::function<WebKitWebView*()> main_view) {
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  // Lives as long as the context, which lives until the process ends.
  auto* setup = new AutomationSetup{identity.product_name, std::move(main_view)};
  g_signal_connect_data(
      web_context, "automation-started", G_CALLBACK(on_automation_started), setup,
      [](gpointer data, GClosure*) { delete static_cast<AutomationSetup*>(data); },
      G_CONNECT_DEFAULT);
}

}  // namespace kova::shell::gtk
