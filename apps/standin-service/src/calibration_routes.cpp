/*
 * Exposes the calibration under /api/onboarding for both signed-in users and visitors who hold the
 * cookie. Each request becomes a CalibrationCaller that holds the signed-in user, if any, and the
 * visitor cookie, if sent. Replies carry the calibration, plus a new visitor cookie when a draft
 * was started for a caller who had none.
 */
#include "accounts.h"
#include "auth.h"
#include "calibration.h"
#include "routes.h"

namespace kova {

namespace {

// This is 30 days in seconds (2,592,000), the same span as a draft's lifetime in Calibrations.
constexpr int kVisitorCookieSeconds = 30 * 24 * 3600;

CalibrationCaller callerOf(ServiceContext& context, const httplib::Request& request) {
  // Either part may be missing; a request with neither still gets a draft from Calibrations.
  return {signedInUser(context.store, request), cookieValue(request, kVisitorCookie)};
}

void answer(httplib::Response& response, const CalibrationReply& reply) {
  if (reply.newVisitorToken) {
    response.set_header(
        "Set-Cookie", cookieHeader(kVisitorCookie, *reply.newVisitorToken, kVisitorCookieSeconds));
  }
  sendJson(response, {{"calibration", toJson(reply.calibration)}});
}

}  // namespace

void addCalibrationRoutes(Router& router, ServiceContext& context) {
  // The calibration can be begun before an account exists; a visitor cookie keeps it.
  router.get("/api/onboarding/calibration",
             [&context](const httplib::Request& request, httplib::Response& response) {
               answer(response, Calibrations(context).current(callerOf(context, request)));
             });

  router.post("/api/onboarding/calibration",
              [&context](const httplib::Request& request, httplib::Response& response) {
                // POST always starts a fresh draft, unlike GET, which reuses the current one.
                answer(response, Calibrations(context).start(callerOf(context, request)));
              });

  router.patch("/api/onboarding/calibration",
               [&context](const httplib::Request& request, httplib::Response& response) {
                 answer(response, Calibrations(context).update(callerOf(context, request),
                                                               readJsonObject(request)));
               });

  router.post("/api/onboarding/calibration/activate", [&context](const httplib::Request& request,
                                                                 httplib::Response& response) {
    const auto caller = callerOf(context, request);
    // The caller is read before requireUser, which refuses with 401 when no one is signed in.
    const auto user = requireUser(context.store, request);
    sendJson(response, {{"calibration", toJson(Calibrations(context).activate(user, caller))}});
  });

  router.post("/api/onboarding/complete", [&context](const httplib::Request& request,
                                                     httplib::Response& response) {
    const auto caller = callerOf(context, request);
    const auto user = requireUser(context.store, request);
    sendJson(response, sessionEnvelope(Calibrations(context).completeOnboarding(user, caller)));
  });
}

}  // namespace kova
