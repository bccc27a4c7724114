#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kova {

// The simulated provider consent: "Allow" and "Deny" lead to the callback with the state.
std::string consentPage(const std::string& providerName, const std::string& callbackPath,
                        const std::string& state);

// The end of a connection flow. When `openerMessage` is given, the page posts
// `{ type: openerMessage }` to its opener at each of `openerOrigins`, then closes itself.
std::string outcomePage(const std::string& heading, const std::string& text,
                        const std::optional<std::string>& openerMessage,
                        const std::vector<std::string>& openerOrigins);

}  // namespace kova
