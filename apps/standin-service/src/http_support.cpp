/*
 * Supplies the HTTP plumbing that the handlers share. Router registers each handler on the httplib
 * server and also keeps its own list of method and pattern pairs, so methodsFor can tell which
 * methods a path accepts. renderError and sendJson write the JSON replies. readJsonObject and
 * Fields turn a request body into checked values, and they report any problem as a badRequest
 * exception that names the field.
 */
#include "http_support.h"

#include <cmath>

#include "service_error.h"

namespace kova {

void Router::get(const std::string& pattern, Handler handler) {
  remember("GET", pattern);
  server_.Get(pattern, std::move(handler));
}

void Router::post(const std::string& pattern, Handler handler) {
  remember("POST", pattern);
  server_.Post(pattern, std::move(handler));
}

void Router::patch(const std::string& pattern, Handler handler) {
  remember("PATCH", pattern);
  server_.Patch(pattern, std::move(handler));
}

void Router::del(const std::string& pattern, Handler handler) {
  remember("DELETE", pattern);
  server_.Delete(pattern, std::move(handler));
}

// The pattern is compiled here a second time, apart from the copy httplib keeps, so methodsFor can
// match paths without asking the server.
void Router::remember(const std::string& method, const std::string& pattern) {
  routes_.emplace_back(method, std::regex(pattern));
}

// regex_match must cover the whole path, so a pattern for /goals does not match /goals/1. An empty
// result means no method knows the path, and one pattern registered under several methods yields
// each of them.
std::vector<std::string> Router::methodsFor(const std::string& path) const {
  std::vector<std::string> methods;
  for (const auto& [method, pattern] : routes_) {
    if (std::regex_match(path, pattern)) methods.push_back(method);
  }
  return methods;
}

std::string standardMessageFor(int status) {
  switch (status) {
    case 400:
      return "The request could not be read.";
    case 401:
      return "Sign in to continue.";
    case 404:
      return "Not found.";
    case 405:
      return "Method not allowed.";
    case 408:
      return "The request took too long to arrive.";
    case 413:
      return "The request body is too large.";
    case 414:
      return "The request address is too long.";
    case 431:
      return "The request headers are too large.";
    // Unlisted codes fall back by class: 503 gets the service-failure text, while 403 or 409 get
    // the generic one.
    default:
      return status >= 500 ? "The service failed. Try again in a moment." : "The request failed.";
  }
}

void renderError(httplib::Response& response, int status, const std::string& message,
                 const json& extra) {
  // A non-object extra is dropped rather than merged, and an error key inside extra is overwritten
  // by message.
  json body = extra.is_object() ? extra : json::object();
  body["error"] = message;
  sendJson(response, body, status);
}

void sendJson(httplib::Response& response, const json& body, int status) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

json readJsonObject(const httplib::Request& request) {
  // An empty body gets the same message as a body that is not an object.
  if (request.body.empty()) throw badRequest("Expected a JSON object in the request body.");
  json body;
  try {
    body = json::parse(request.body);
  } catch (const json::exception&) {  // also numbers beyond a double's range
    throw badRequest("The request body is not valid JSON.");
  }
  // Valid JSON that is not an object, such as an array or a bare number, is refused here.
  if (!body.is_object()) throw badRequest("Expected a JSON object in the request body.");
  return body;
}

bool Fields::has(const std::string& key) const { return object_.contains(key); }

std::string Fields::requiredString(const std::string& key) const {
  // Checking has first lets an absent field and a field of the wrong type get different messages.
  if (!has(key)) throw badRequest("Field " + key + " is required.");
  const auto value = optionalString(key);
  if (!value) throw badRequest("Field " + key + " must be a string.");
  return *value;
}

std::optional<std::string> Fields::optionalString(const std::string& key) const {
  if (!has(key)) return std::nullopt;
  const auto& value = object_.at(key);
  // A present null counts as the wrong type here, unlike in nullableString and optionalNumber.
  if (!value.is_string()) throw badRequest("Field " + key + " must be a string.");
  return value.get<std::string>();
}

std::optional<std::string> Fields::nullableString(const std::string& key) const {
  if (!has(key) || object_.at(key).is_null()) return std::nullopt;
  const auto& value = object_.at(key);
  if (!value.is_string()) throw badRequest("Field " + key + " must be a string or null.");
  return value.get<std::string>();
}

double Fields::requiredNumber(const std::string& key) const {
  if (!has(key)) throw badRequest("Field " + key + " is required.");
  const auto value = optionalNumber(key);
  if (!value) throw badRequest("Field " + key + " must be a number.");
  return *value;
}

std::optional<double> Fields::optionalNumber(const std::string& key) const {
  // Null reads as absent, so requiredNumber given a null reports that the field must be a number.
  if (!has(key) || object_.at(key).is_null()) return std::nullopt;
  const auto& value = object_.at(key);
  if (!value.is_number()) throw badRequest("Field " + key + " must be a number.");
  return value.get<double>();
}

std::int64_t Fields::requiredInteger(const std::string& key) const {
  if (!has(key)) throw badRequest("Field " + key + " is required.");
  const auto& value = object_.at(key);
  // Whole-valued floats are also accepted: 3.0 returns 3, while 2.5, NaN and 1e15 are refused. The
  // bound keeps the value exact in a double and well inside the int64 range.
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::isfinite(number) && std::floor(number) == number && std::abs(number) < 1e15) {
      return static_cast<std::int64_t>(number);
    }
  }
  throw badRequest("Field " + key + " must be an integer.");
}

std::vector<std::string> Fields::stringArray(const std::string& key) const {
  const auto& value = object_.at(key);
  if (!value.is_array()) throw badRequest("Field " + key + " must be a list of texts.");
  std::vector<std::string> items;
  // One non-string item refuses the whole list, and an empty array returns an empty vector.
  for (const auto& item : value) {
    if (!item.is_string()) throw badRequest("Field " + key + " must be a list of texts.");
    items.push_back(item.get<std::string>());
  }
  return items;
}

}  // namespace kova
