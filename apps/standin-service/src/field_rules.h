#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kova {

// The checks that change bodies share; each refusal is a 400 that names the field.
std::string oneOf(const nlohmann::json& value, const std::string& field,
                  const std::vector<std::string>& allowed);
nlohmann::json listOf(const nlohmann::json& value, const std::string& field,
                      const std::vector<std::string>& allowed, std::size_t most);
// Lengths count UTF-16 code units, as the UI counts them.
std::string boundedText(const nlohmann::json& value, const std::string& field, std::size_t least,
                        std::size_t most);
nlohmann::json textList(const nlohmann::json& value, const std::string& field,
                        std::size_t mostItems, std::size_t mostCharacters);

extern const std::vector<std::string> kFocusAreas;

}  // namespace kova
