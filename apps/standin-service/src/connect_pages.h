#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kova {

// The simulated provider consent: "Allow" and "Deny" lead to the callback with the state.
std::string consentPage(const std::string& providerName, const std::string& callbackPath,
                        const std::string& state);

// Asks a browser without a Kova session for the account's e-mail and password, posted back to
// `formPath`; `error` is shown above the form and `email` refills it after a refusal.
std::string signInPage(const std::string& providerName, const std::string& formPath,
                       const std::string& email, const std::optional<std::string>& error);

// The end of a connection flow. When `openerMessage` is given, the page posts
// `{ type: openerMessage }` to its opener at each of `openerOrigins`, then closes itself.
std::string outcomePage(const std::string& heading, const std::string& text,
                        const std::optional<std::string>& openerMessage,
                        const std::vector<std::string>& openerOrigins);

}  // namespace kova
