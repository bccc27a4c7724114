/*
 * Implements the goal and intervention-attempt operations behind the routes. Each operation looks
 * up a record by the user's id and the record id, applies a checked change with timestamps from
 * the service clock, and saves the record. The changes run inside context_.store.transaction, so
 * lookup, change and save are grouped. Listing attempts also passes each attempt through
 * NightPlanner::advance and saves those that changed.
 */
#include "goals.h"

#include "field_rules.h"
#include "night_plan.h"
#include "service_error.h"

namespace kova {

namespace {

// Checks a goal change; returns only the listed fields it sets.
json readGoalUpdate(const json& body) {
  json change = json::object();
  // Unknown keys are skipped rather than refused, so a body holding only unknown keys ends in the
  // at-least-one error. Known keys are checked and then stored as sent; for example, a null
  // coachingStyle is kept as null.
  for (const auto& [key, value] : body.items()) {
    if (key == "type") {
      oneOf(value, key, {"sleep", "energy", "recovery", "training", "stress", "custom"});
    } else if (key == "title") {
      boundedText(value, key, 1, 160);
    } else if (key == "desiredOutcome") {
      boundedText(value, key, 1, 600);
    } else if (key == "horizonDays") {
      if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
          value.get<std::int64_t>() > 365) {
        throw badRequest("horizonDays must be a whole number from 1 to 365.");
      }
    } else if (key == "focusAreas") {
      listOf(value, key, kFocusAreas, 8);
    } else if (key == "successCriteria" || key == "constraints" || key == "boundaries") {
      textList(value, key, 12, 240);
    } else if (key == "coachingStyle") {
      if (!value.is_null()) oneOf(value, key, {"gentle", "direct", "analytical"});
    } else if (key == "proactivityLevel") {
      oneOf(value, key, {"silent", "gentle", "direct"});
    } else if (key == "status") {
      oneOf(value, key, {"proposed", "paused", "completed", "archived"});
    } else {
      continue;
    }
    change[key] = value;
  }
  if (change.empty()) throw badRequest("At least one goal field is required.");
  return change;
}

}  // namespace

std::vector<json> Goals::list(const User& user) { return context_.store.listGoals(user.id); }

json Goals::ownGoal(const User& user, const std::string& id) {
  auto goal = context_.store.findGoal(user.id, id);
  // An empty lookup becomes notFound, whether the id is unknown or belongs to no goal of this
  // user.
  if (!goal) throw notFound("Goal not found.");
  return *goal;
}

json Goals::update(const User& user, const std::string& id, const json& body) {
  return context_.store.transaction([&] {
    const auto change = readGoalUpdate(body);
    auto goal = ownGoal(user, id);
    const auto now = formatUtc(context_.clock.now());
    // json::update copies each key of the change over the stored goal and leaves the other keys
    // untouched.
    goal.update(change);
    if (change.contains("status")) {
      // Each status sets its own time field. proposed sets none, and stamps from earlier changes
      // stay in place.
      const std::string status = change["status"];
      if (status == "paused") goal["pausedAt"] = now;
      if (status == "completed") goal["completedAt"] = now;
      if (status == "archived") goal["archivedAt"] = now;
    }
    goal["updatedAt"] = now;
    context_.store.saveGoal(goal);
    return goal;
  });
}

json Goals::activate(const User& user, const std::string& id) {
  return context_.store.transaction([&] {
    auto goal = ownGoal(user, id);
    const auto now = formatUtc(context_.clock.now());
    goal["status"] = "active";
    // acceptedAt keeps the first activation time. A missing acceptedAt counts as null here,
    // because operator[] inserts it.
    if (goal["acceptedAt"].is_null()) goal["acceptedAt"] = now;
    goal["pausedAt"] = nullptr;
    goal["archivedAt"] = nullptr;
    goal["updatedAt"] = now;
    context_.store.saveGoal(goal);
    return goal;
  });
}

std::vector<json> Goals::loops(const User& user, const std::string& goalId) {
  ownGoal(user, goalId);
  return context_.store.listLoops(user.id, goalId);
}

std::vector<json> Goals::attempts(const User& user, const std::string& goalId) {
  return context_.store.transaction([&] {
    ownGoal(user, goalId);
    NightPlanner planner(context_);
    std::vector<json> attempts;
    for (const auto& stored : context_.store.listAttempts(user.id, goalId)) {
      // Only attempts that advance changed are written back, so listing saves nothing when no
      // attempt has moved on.
      auto current = planner.advance(stored);
      if (current != stored) context_.store.saveAttempt(current);
      attempts.push_back(std::move(current));
    }
    return attempts;
  });
}

json Goals::updateAttempt(const User& user, const std::string& id, const json& body) {
  return context_.store.transaction([&] {
    // status is the only field this route reads; any other keys are ignored.
    if (!body.contains("status")) throw badRequest("At least one attempt field is required.");
    oneOf(body["status"], "status",
          {"accepted", "scheduled", "running", "completed", "skipped", "overridden", "failed"});
    auto attempt = context_.store.findAttempt(user.id, id);
    if (!attempt) throw notFound("Attempt not found.");
    (*attempt)["status"] = body["status"];
    (*attempt)["updatedAt"] = formatUtc(context_.clock.now());
    context_.store.saveAttempt(*attempt);
    return *attempt;
  });
}

}  // namespace kova
