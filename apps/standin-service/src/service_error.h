/*
 * An exception that carries an HTTP status and extra JSON. Service rules throw it, and the
 * exception handler in server.cpp renders it. The helpers build the common refusals.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace kova {

// A refusal decided by the service rules; the error renderer turns it into `{ "error": ... }`.
class ServiceError : public std::runtime_error {
 public:
  // extra defaults to an empty object and is passed to renderError together with the message.
  ServiceError(int status, const std::string& message,
               nlohmann::json extra = nlohmann::json::object())
      : std::runtime_error(message), status_(status), extra_(std::move(extra)) {}

  int status() const { return status_; }
  const nlohmann::json& extra() const { return extra_; }

 private:
  int status_;
  nlohmann::json extra_;
};

// These helpers return the error rather than throwing it, so callers write throw badRequest(...).
inline ServiceError badRequest(const std::string& message) { return ServiceError(400, message); }
inline ServiceError notFound(const std::string& message) { return ServiceError(404, message); }
inline ServiceError conflict(const std::string& message) { return ServiceError(409, message); }
inline ServiceError notSignedIn() { return ServiceError(401, "Sign in to continue."); }

}  // namespace kova
