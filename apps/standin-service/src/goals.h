/*
 * Declares the per-user goal service. It keeps a reference to a ServiceContext, which must outlive
 * it. Every public call takes the requesting User and returns json values or lists of them, and
 * ownGoal is a private lookup by user and id.
 */
#pragma once

#include <string>
#include <vector>

#include "context.h"
#include "records.h"

namespace kova {

// Goals, their loops and attempts, each visible to its owner alone.
class Goals {
 public:
  explicit Goals(ServiceContext& context) : context_(context) {}

  std::vector<json> list(const User& user);
  json update(const User& user, const std::string& id, const json& body);
  json activate(const User& user, const std::string& id);
  std::vector<json> loops(const User& user, const std::string& goalId);
  std::vector<json> attempts(const User& user, const std::string& goalId);
  json updateAttempt(const User& user, const std::string& id, const json& body);

 private:
  json ownGoal(const User& user, const std::string& id);

  ServiceContext& context_;
};

}  // namespace kova
