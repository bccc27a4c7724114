/*
 * Checks JSON fields from request bodies against fixed choices, list sizes and text lengths. Each
 * check returns the checked value or throws a badRequest that states the rule. listOf and textList
 * first check the array and its size, then pass every item through oneOf or boundedText.
 */
#include "field_rules.h"

#include <algorithm>

#include "service_error.h"
#include "values.h"

namespace kova {

using nlohmann::json;

const std::vector<std::string> kFocusAreas = {"sleep",    "energy", "nutrition",
                                              "training", "stress", "understand"};

std::string oneOf(const json& value, const std::string& field,
                  const std::vector<std::string>& allowed) {
  if (!value.is_string() ||
      std::find(allowed.begin(), allowed.end(), value.get<std::string>()) == allowed.end()) {
    std::string choices;
    // Joins the allowed values with commas, so {"a", "b"} gives "a, b".
    for (const auto& choice : allowed) choices += (choices.empty() ? "" : ", ") + choice;
    throw badRequest(field + " must be one of: " + choices + ".");
  }
  return value.get<std::string>();
}

json listOf(const json& value, const std::string& field, const std::vector<std::string>& allowed,
            std::size_t most) {
  if (!value.is_array() || value.size() > most) {
    // An empty array passes, since only the upper bound is checked.
    throw badRequest(field + " must be a list of at most " + std::to_string(most) + " values.");
  }
  json items = json::array();
  for (const auto& item : value) items.push_back(oneOf(item, field, allowed));
  return items;
}

std::string boundedText(const json& value, const std::string& field, std::size_t least,
                        std::size_t most) {
  // The length is measured only for strings, so get is never called on another type.
  const auto length = value.is_string() ? utf16Length(value.get<std::string>()) : 0;
  if (!value.is_string() || length < least || length > most) {
    throw badRequest(field + " must be a text of " + std::to_string(least) + " to " +
                     std::to_string(most) + " characters.");
  }
  return value.get<std::string>();
}

json textList(const json& value, const std::string& field, std::size_t mostItems,
              std::size_t mostCharacters) {
  if (!value.is_array() || value.size() > mostItems) {
    throw badRequest(field + " must be a list of at most " + std::to_string(mostItems) + " texts.");
  }
  json items = json::array();
  for (const auto& item : value) {
    // Each item must hold at least one character. The refusal names the field as "Each of"
    // followed by the field.
    items.push_back(boundedText(item, "Each of " + field, 1, mostCharacters));
  }
  return items;
}

}  // namespace kova
