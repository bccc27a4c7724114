/*
 * Registers the goal, sleep-protection and intervention-attempt routes. Each handler resolves the
 * caller with requireUser, then hands the work to a fresh Goals or NightPlanner built on the
 * shared context. Most results are wrapped under a named key before being sent as JSON. Ids come
 * from the first regex capture of the path.
 */
#include "auth.h"
#include "goals.h"
#include "night_plan.h"
#include "routes.h"

namespace kova {

namespace {

// Captures one path segment, anything up to the next slash, as request.matches[1]; a value
// containing a slash cannot match.
constexpr const char* kId = "([^/]+)";

}  // namespace

void addGoalRoutes(Router& router, ServiceContext& context) {
  router.get("/api/goals",
             [&context](const httplib::Request& request, httplib::Response& response) {
               const auto user = requireUser(context.store, request);
               sendJson(response, {{"goals", Goals(context).list(user)}});
             });

  router.patch(std::string("/api/goals/") + kId, [&context](const httplib::Request& request,
                                                            httplib::Response& response) {
    const auto user = requireUser(context.store, request);
    // Goals::update keeps only the fields readGoalUpdate knows and ignores the rest of the body.
    sendJson(response,
             {{"goal", Goals(context).update(user, request.matches[1], readJsonObject(request))}});
  });

  router.post(std::string("/api/goals/") + kId + "/activate",
              [&context](const httplib::Request& request, httplib::Response& response) {
                const auto user = requireUser(context.store, request);
                sendJson(response, {{"goal", Goals(context).activate(user, request.matches[1])}});
              });

  router.get(std::string("/api/goals/") + kId + "/loops",
             [&context](const httplib::Request& request, httplib::Response& response) {
               const auto user = requireUser(context.store, request);
               // loops and attempts both check the goal through Goals::ownGoal, so an id with no
               // goal for this user ends in notFound.
               sendJson(response, {{"loops", Goals(context).loops(user, request.matches[1])}});
             });

  router.get(
      std::string("/api/goals/") + kId + "/attempts",
      [&context](const httplib::Request& request, httplib::Response& response) {
        const auto user = requireUser(context.store, request);
        sendJson(response, {{"attempts", Goals(context).attempts(user, request.matches[1])}});
      });

  router.post("/api/sleep-protection/tonight",
              [&context](const httplib::Request& request, httplib::Response& response) {
                const auto user = requireUser(context.store, request);
                // The planner's result is sent as it stands, without a wrapping key.
                sendJson(response, NightPlanner(context).protectTonight(user));
              });

  router.patch(std::string("/api/intervention-attempts/") + kId,
               [&context](const httplib::Request& request, httplib::Response& response) {
                 const auto user = requireUser(context.store, request);
                 sendJson(response,
                          {{"attempt", Goals(context).updateAttempt(user, request.matches[1],
                                                                    readJsonObject(request))}});
               });
}

}  // namespace kova
