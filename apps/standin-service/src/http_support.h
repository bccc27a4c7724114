#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace kova {

using nlohmann::json;

// Registers routes on the server and remembers them, so a known path asked with another
// method is answered 405 rather than 404.
class Router {
 public:
  using Handler = httplib::Server::Handler;
  explicit Router(httplib::Server& server) : server_(server) {}

  void get(const std::string& pattern, Handler handler);
  void post(const std::string& pattern, Handler handler);
  void patch(const std::string& pattern, Handler handler);
  void del(const std::string& pattern, Handler handler);

  std::vector<std::string> methodsFor(const std::string& path) const;

 private:
  void remember(const std::string& method, const std::string& pattern);

  httplib::Server& server_;
  std::vector<std::pair<std::string, std::regex>> routes_;
};

// The one error shape of the service: `{ "error": message }` plus any extra fields.
void renderError(httplib::Response& response, int status, const std::string& message,
                 const json& extra = json::object());
std::string standardMessageFor(int status);
void sendJson(httplib::Response& response, const json& body, int status = 200);

// The request body as a JSON object; anything else is a 400 with a clear reason.
json readJsonObject(const httplib::Request& request);

// Typed access to the fields of a request body; a wrong type is refused with the field's name.
class Fields {
 public:
  explicit Fields(const json& object) : object_(object) {}

  bool has(const std::string& key) const;
  std::string requiredString(const std::string& key) const;
  std::optional<std::string> optionalString(const std::string& key) const;
  // Present and null reads as an empty optional; absent is reported by has().
  std::optional<std::string> nullableString(const std::string& key) const;
  double requiredNumber(const std::string& key) const;
  std::optional<double> optionalNumber(const std::string& key) const;
  std::int64_t requiredInteger(const std::string& key) const;
  std::vector<std::string> stringArray(const std::string& key) const;
  const json& raw(const std::string& key) const { return object_.at(key); }

 private:
  const json& object_;
};

}  // namespace kova
