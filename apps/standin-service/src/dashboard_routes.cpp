/*
 * Registers the dashboard GET route. The caller is resolved with requireUser, and the day defaults
 * to the service clock's current day. An optional date parameter replaces that day. The reply is
 * the snapshot for that user and day, using the configured missing sources.
 */
#include "auth.h"
#include "dashboard.h"
#include "routes.h"
#include "service_error.h"
#include "time_text.h"

namespace kova {

void addDashboardRoutes(Router& router, ServiceContext& context) {
  router.get("/api/dashboard",
             [&context](const httplib::Request& request, httplib::Response& response) {
               const auto user = requireUser(context.store, request);
               // Flooring to days drops the time of day, so any moment of a day maps to the same
               // day value.
               auto day = std::chrono::floor<std::chrono::days>(context.clock.now());
               if (request.has_param("date")) {
                 const auto asked = parseDate(request.get_param_value("date"));
                 if (!asked) throw badRequest("date must be a calendar date written YYYY-MM-DD.");
                 day = *asked;
               }
               sendJson(response, dashboardSnapshot(user.id, day, context.settings.missingSources));
             });
}

}  // namespace kova
