#include "server.h"

#include <iostream>
#include <stdexcept>

#include "cors.h"
#include "migrations.h"
#include "request_guard.h"
#include "routes.h"
#include "secrets.h"
#include "service_error.h"

namespace kova {

namespace {

// httplib refuses request bodies over 1 MiB before they reach a route.
constexpr std::size_t kPayloadLimitBytes = 1024 * 1024;

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  // {"GET", "POST"} becomes "GET, POST".
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

}  // namespace

StandinServer::StandinServer(const std::filesystem::path& dataDir, StandinSettings settings,
                             const Clock& clock, CodeSender& codes)
    : settings_(std::move(settings)),
      dataFolder_((initialiseSecrets(), dataDir)),
      database_(dataFolder_.databaseFile()),
      store_(database_, clock),
      context_{store_, clock, settings_, codes},
      router_(http_) {
  // The schema is brought up to date after the database opens and before any route can run.
  applyMigrations(database_);
  installHandlers();
  addAccountRoutes(router_, context_);
  addCalibrationRoutes(router_, context_);
  addChatRoutes(router_, context_);
  addGoalRoutes(router_, context_);
  addDashboardRoutes(router_, context_);
  addConnectorRoutes(router_, context_);
}

void StandinServer::installHandlers() {
  http_.set_payload_max_length(kPayloadLimitBytes);

  http_.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        // Set first, so refusals written by CORS or the guard also carry it.
        response.set_header("Cache-Control", "no-store");
        // When applyCors answers the request, the guard is skipped. Handled stops routing, and
        // Unhandled lets the route run.
        return applyCors(request, response, settings_.extraAppOrigins) ||
                       refuseUnsafeRequest(request, response, settings_.extraAppOrigins)
                   ? httplib::Server::HandlerResponse::Handled
                   : httplib::Server::HandlerResponse::Unhandled;
      });

  // Every failure without a body of its own gets the service's JSON error shape.
  http_.set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request& request, httplib::Response& response) {
        // Replies that already have a body or a content provider pass through unchanged.
        if (!response.body.empty() || response.content_provider_) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        // A 404 on a path registered under other methods becomes a 405, with an Allow header
        // listing those methods.
        if (response.status == 404) {
          const auto methods = router_.methodsFor(request.path);
          if (!methods.empty()) {
            response.status = 405;
            response.set_header("Allow", joined(methods));
          }
        }
        renderError(response, response.status, standardMessageFor(response.status));
        return httplib::Server::HandlerResponse::Handled;
      }));

  http_.set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const ServiceError& refusal) {
          renderError(response, refusal.status(), refusal.what(), refusal.extra());
        } catch (const std::exception& fault) {
          std::cerr << "kova-standin: " << request.method << ' ' << request.path
                    << " failed: " << fault.what() << std::endl;
          renderError(response, 500, standardMessageFor(500));
        } catch (...) {
          renderError(response, 500, standardMessageFor(500));
        }
      });
}

int StandinServer::bind(const std::string& host, int port) {
  const int bound = http_.bindGated(host, port);
  // With port 0, the value bindGated returns is the chosen port. With a fixed port, the requested
  // port is returned. A result of zero or less means failure in both cases.
  if (port == 0) {
    if (bound <= 0) throw std::runtime_error("cannot listen on " + host);
    return bound;
  }
  if (bound <= 0) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                             " (is another stand-in running?)");
  }
  return port;
}

void StandinServer::run() { http_.listen_after_bind(); }

void StandinServer::stop() { http_.stopGated(); }

}  // namespace kova
