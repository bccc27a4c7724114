/*
 * Registers the service's HTTP routes for outside connections: Garmin status and login, Strava
 * status and disconnect, browser consent flows for Strava and Google Calendar, weather, and
 * WhatsApp linking. The JSON routes mostly resolve the caller with requireUser and hand the work
 * to a short-lived Connectors, Weather or WhatsAppLinking built on the shared ServiceContext. The
 * consent flows serve HTML instead. A GET with a session, or a posted sign-in form, starts consent
 * through beginConsent, which yields a state carried in the allow and deny links. The callback
 * then passes that state to completeConsent and renders the outcome.
 */
#include "accounts.h"
#include "auth.h"
#include "connect_pages.h"
#include "connectors.h"
#include "routes.h"
#include "service_error.h"
#include "weather.h"
#include "whatsapp.h"

namespace kova {

namespace {

// The key builds the route paths and is passed to Connectors. The two optional messages are posted
// to the opener on success or failure, and a provider with neither only shows a page.
struct ConsentProvider {
  std::string key;   // "strava" or "calendar"
  std::string name;  // shown on the pages
  std::optional<std::string> connectedMessage;
  std::optional<std::string> failedMessage;
};

void sendPage(httplib::Response& response, const std::string& html) {
  // This policy lets only inline styles and the outcome page's inline script run, and blocks
  // loading anything else.
  response.set_header("Content-Security-Policy",
                      "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'");
  response.set_content(html, "text/html; charset=utf-8");
}

std::vector<std::string> openerOrigins(const ServiceContext& context) {
  // The app's own origin comes first, followed by any configured extra origins in settings order.
  std::vector<std::string> origins = {"kova://localhost"};
  origins.insert(origins.end(), context.settings.extraAppOrigins.begin(),
                 context.settings.extraAppOrigins.end());
  return origins;
}

// A provider the service has no app keys for cannot start its flow; says so and reports failure.
bool refusesToStart(const ServiceContext& context, const ConsentProvider& provider,
                    httplib::Response& response) {
  // Only Strava can be refused here. The calendar flow always starts, and so does Strava once
  // stravaConfigured is set.
  if (provider.key != "strava" || context.settings.stravaConfigured) return false;
  sendPage(response, outcomePage(provider.name + " not connected",
                                 provider.name + " is not set up on this service yet.",
                                 provider.failedMessage, openerOrigins(context)));
  return true;
}

// A browser-side connection flow: sign-in when the browser has no session, the consent page, then
// a callback that records the outcome.
void addConsentFlow(Router& router, ServiceContext& context, const ConsentProvider& provider) {
  // For example, key "strava" gives /api/strava/connect and /api/strava/connect/callback. The
  // sign-in form posts back to the connect path itself.
  const std::string connectPath = "/api/" + provider.key + "/connect";
  const std::string callbackPath = connectPath + "/callback";

  // The provider and the paths are captured by value because the provider parameter and these
  // locals are gone by the time the routes run. The context is held by reference and must outlive
  // the router.
  router.get(connectPath, [&context, provider, connectPath, callbackPath](
                              const httplib::Request& request, httplib::Response& response) {
    // The configuration check comes before the session check, so an unconfigured Strava is
    // reported even to a signed-out browser.
    if (refusesToStart(context, provider, response)) return;
    const auto user = signedInUser(context.store, request);
    if (!user) {
      sendPage(response, signInPage(provider.name, connectPath, "", std::nullopt));
      return;
    }
    const auto state = Connectors(context).beginConsent(*user, provider.key);
    sendPage(response, consentPage(provider.name, callbackPath, state));
  });

  // The system browser has no Kova session: its sign-in form posts here, checked like a login.
  router.post(connectPath, [&context, provider, connectPath, callbackPath](
                               const httplib::Request& request, httplib::Response& response) {
    if (refusesToStart(context, provider, response)) return;
    httplib::Params form;
    // The body is read as URL-encoded form fields. A missing field is passed on as an empty
    // string.
    httplib::detail::parse_query_text(request.body, form);
    const auto field = [&form](const std::string& name) {
      const auto found = form.find(name);
      return found == form.end() ? std::string() : found->second;
    };
    try {
      const auto user = Accounts(context).authenticate(
          {{"email", field("email")}, {"password", field("password")}});
      const auto state = Connectors(context).beginConsent(user, provider.key);
      sendPage(response, consentPage(provider.name, callbackPath, state));
    } catch (const ServiceError& refusal) {
      // A refused login shows the form again with the refusal's status and message and the typed
      // email. Exceptions of other types propagate.
      response.status = refusal.status();
      sendPage(response, signInPage(provider.name, connectPath, field("email"), refusal.what()));
    }
  });

  router.get(callbackPath, [&context, provider](const httplib::Request& request,
                                                httplib::Response& response) {
    // Any decision other than exactly "allow", including a missing one, counts as a denial.
    const bool allowed = request.get_param_value("decision") == "allow";
    const bool connected = Connectors(context).completeConsent(request.get_param_value("state"),
                                                               provider.key, allowed);
    // A false result after allow is shown as an expired or reused link, and after deny as a
    // declined connection.
    if (connected) {
      sendPage(response, outcomePage(provider.name + " connected",
                                     provider.name + " is now connected to Kova.",
                                     provider.connectedMessage, openerOrigins(context)));
    } else {
      sendPage(response, outcomePage(provider.name + " not connected",
                                     allowed ? "This connection link has expired or was already "
                                               "used. Start again from Kova."
                                             : "You declined the connection. Nothing was shared.",
                                     provider.failedMessage, openerOrigins(context)));
    }
  });
}

}  // namespace

void addConnectorRoutes(Router& router, ServiceContext& context) {
  // Also the UI's reachability probe: a signed-out caller is told "not connected", never 401.
  router.get("/api/garmin/status", [&context](const httplib::Request& request,
                                              httplib::Response& response) {
    // This is the one route here that passes the possibly empty signed-in user instead of
    // requiring one.
    sendJson(response, Connectors(context).garminStatus(signedInUser(context.store, request)));
  });

  // Every 400 here is a GarminConnectReply, which the UI reads as a refused login.
  router.post("/api/garmin/connect", [&context](const httplib::Request& request,
                                                httplib::Response& response) {
    // The user is resolved outside the try, so a failure there is never turned into a Garmin login
    // refusal.
    const auto user = requireUser(context.store, request);
    Connectors connectors(context);
    try {
      const auto outcome = connectors.connectGarmin(user, readJsonObject(request));
      // A completed attempt answers 200 or 400 according to its connected flag.
      sendJson(response, outcome.reply, outcome.connected ? 200 : 400);
    } catch (const ServiceError& refusal) {
      // Only a 400 refusal is rewritten, built from the user's current Garmin status and the
      // refusal's message. Any other status is rethrown.
      if (refusal.status() != 400) throw;
      sendJson(response,
               Connectors::garminConnectRefusal(connectors.garminStatus(user), refusal.what()),
               400);
    }
  });

  router.get("/api/strava/status", [&context](const httplib::Request& request,
                                              httplib::Response& response) {
    sendJson(response, Connectors(context).stravaStatus(requireUser(context.store, request)));
  });

  router.post("/api/strava/disconnect", [&context](const httplib::Request& request,
                                                   httplib::Response& response) {
    sendJson(response, Connectors(context).disconnectStrava(requireUser(context.store, request)));
  });

  // Strava posts strava:connected or strava:failed to the opener. The calendar flow sets no
  // messages, so its outcome pages carry no script.
  addConsentFlow(
      router, context,
      {"strava", "Strava", std::string("strava:connected"), std::string("strava:failed")});
  addConsentFlow(router, context, {"calendar", "Google Calendar", std::nullopt, std::nullopt});

  router.get("/api/weather/status",
             [&context](const httplib::Request& request, httplib::Response& response) {
               sendJson(response, Weather(context).status(requireUser(context.store, request)));
             });

  router.get("/api/weather/preview",
             [&context](const httplib::Request& request, httplib::Response& response) {
               sendJson(response, Weather(context).preview(requireUser(context.store, request)));
             });

  // Saving a location reads a JSON object body and passes it on with the user, as the WhatsApp
  // start and verify routes do.
  router.post("/api/weather/location",
              [&context](const httplib::Request& request, httplib::Response& response) {
                const auto user = requireUser(context.store, request);
                sendJson(response, Weather(context).saveLocation(user, readJsonObject(request)));
              });

  router.del("/api/weather/location", [&context](const httplib::Request& request,
                                                 httplib::Response& response) {
    sendJson(response, Weather(context).deleteLocation(requireUser(context.store, request)));
  });

  router.get("/api/whatsapp/link", [&context](const httplib::Request& request,
                                              httplib::Response& response) {
    sendJson(response, WhatsAppLinking(context).link(requireUser(context.store, request)));
  });

  // Linking goes start, then verify. Both read a JSON object body, and the link route reports the
  // current state.
  router.post("/api/whatsapp/link/start",
              [&context](const httplib::Request& request, httplib::Response& response) {
                const auto user = requireUser(context.store, request);
                sendJson(response, WhatsAppLinking(context).start(user, readJsonObject(request)));
              });

  router.post("/api/whatsapp/link/verify",
              [&context](const httplib::Request& request, httplib::Response& response) {
                const auto user = requireUser(context.store, request);
                sendJson(response, WhatsAppLinking(context).verify(user, readJsonObject(request)));
              });

  router.del("/api/whatsapp/link", [&context](const httplib::Request& request,
                                              httplib::Response& response) {
    sendJson(response, WhatsAppLinking(context).unlink(requireUser(context.store, request)));
  });
}

}  // namespace kova
