/*
 * Registers the account endpoints on the router. Each handler builds an Accounts over the shared
 * context for the request and answers with the session envelope. Sign-up and login set the session
 * cookie and also return the token in the body. Logout removes the sessions named by both the
 * bearer token and the cookie, then expires the cookie.
 */
#include "accounts.h"
#include "auth.h"
#include "routes.h"

namespace kova {

namespace {

// The same token goes into the HttpOnly cookie and into the JSON body, so both cookie callers and
// bearer callers can use it.
void answerNewSession(httplib::Response& response, const NewSession& session, int status) {
  response.set_header("Set-Cookie",
                      cookieHeader(kSessionCookie, session.token, kSessionLifetimeSeconds));
  sendJson(response, sessionEnvelope(session.user, session.token), status);
}

}  // namespace

void addAccountRoutes(Router& router, ServiceContext& context) {
  router.get("/api/auth/me",
             [&context](const httplib::Request& request, httplib::Response& response) {
               // Not being signed in is not an error here; the envelope then carries a null user.
               sendJson(response, sessionEnvelope(signedInUser(context.store, request)));
             });

  router.patch(
      "/api/auth/me", [&context](const httplib::Request& request, httplib::Response& response) {
        auto user = requireUser(context.store, request);
        sendJson(response,
                 sessionEnvelope(Accounts(context).updateProfile(user, readJsonObject(request))));
      });

  router.post("/api/auth/signup",
              [&context](const httplib::Request& request, httplib::Response& response) {
                answerNewSession(response, Accounts(context).signUp(readJsonObject(request)), 201);
              });

  router.post("/api/auth/login",
              [&context](const httplib::Request& request, httplib::Response& response) {
                answerNewSession(response, Accounts(context).logIn(readJsonObject(request)), 200);
              });

  router.post(
      "/api/auth/logout", [&context](const httplib::Request& request, httplib::Response& response) {
        Accounts(context).logOut(bearerToken(request), cookieValue(request, kSessionCookie));
        // An empty value with Max-Age 0 makes the browser drop the session cookie at once.
        response.set_header("Set-Cookie", cookieHeader(kSessionCookie, "", 0));
        sendJson(response, sessionEnvelope(std::nullopt));
      });
}

}  // namespace kova
