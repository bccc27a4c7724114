/*
 * Renders the small standalone HTML pages of the browser connection flows: a provider consent
 * page, a sign-in form, and an outcome page. All three pass through page, which wraps a body in
 * one document with inline styles. Caller-supplied values placed in the markup go through escaped,
 * which turns the five HTML-special characters into entities. The outcome page can also embed a
 * script that posts a message to the window that opened it and then closes itself.
 */
#include "connect_pages.h"

#include <nlohmann/json.hpp>

namespace kova {

namespace {

// Quotes are escaped along with angle brackets and ampersands, so the result fits both element
// text and double-quoted attributes. For example, a"b becomes a&quot;b.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The title is escaped here, so callers pass it raw. The body is inserted as given and must
// already be escaped markup.
std::string page(const std::string& title, const std::string& body) {
  return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" +
         escaped(title) +
         "</title><style>"
         "body{font-family:system-ui,sans-serif;margin:0;min-height:100vh;display:grid;"
         "place-items:center;background:#eef3f1;color:#163029}"
         "main{max-width:400px;padding:32px;background:#fff;border-radius:24px;"
         "box-shadow:0 12px 40px rgba(22,48,41,.12)}"
         "h1{font-size:20px;margin:0 0 12px}p{line-height:1.5;margin:0 0 20px}"
         "a{display:inline-block;padding:10px 18px;border-radius:999px;text-decoration:none;"
         "margin-right:8px;font-weight:600}"
         ".allow{background:#2f8a73;color:#fff}.deny{background:#e3ebe8;color:#163029}"
         ".note{font-size:12px;color:#5b6f69}"
         "label{display:block;font-size:14px;margin:0 0 14px}"
         "input{display:block;box-sizing:border-box;width:100%;margin-top:6px;padding:10px 14px;"
         "border:1px solid #c9d6d1;border-radius:12px;font:inherit}"
         "button{padding:10px 18px;border:0;border-radius:999px;background:#2f8a73;color:#fff;"
         "font:inherit;font-weight:600;cursor:pointer}"
         ".error{color:#9b3d3d}"
         "</style></head><body><main>" +
         body + "</main></body></html>";
}

}  // namespace

std::string consentPage(const std::string& providerName, const std::string& callbackPath,
                        const std::string& state) {
  // The state is HTML-escaped into the query, not URL-encoded. The separator before decision is
  // written as &amp;, which the browser reads back as &.
  const auto base = escaped(callbackPath) + "?state=" + escaped(state);
  // Strava gets the activities wording, and any other provider gets the calendar wording. The two
  // links differ only in the decision value.
  return page(providerName + " consent",
              "<h1>Connect " + escaped(providerName) + " to Kova?</h1>" +
                  "<p>Kova will read your " +
                  (providerName == "Strava" ? "activities" : "calendar events") +
                  " to tailor your coaching.</p>" + "<a class=\"allow\" href=\"" + base +
                  "&amp;decision=allow\">Allow</a>" + "<a class=\"deny\" href=\"" + base +
                  "&amp;decision=deny\">Deny</a>" +
                  "<p class=\"note\">This is the local stand-in's simulated consent; no data "
                  "leaves this machine.</p>");
}

std::string signInPage(const std::string& providerName, const std::string& formPath,
                       const std::string& email, const std::optional<std::string>& error) {
  // Only the email is written back into the form. The password field is never refilled, and with
  // no error there is no alert paragraph.
  return page(
      "Sign in to connect " + providerName,
      "<h1>Sign in to connect " + escaped(providerName) + "</h1>" +
          "<p>This browser is not signed in to Kova. Sign in with your Kova account to connect " +
          escaped(providerName) + ".</p>" +
          (error ? "<p class=\"error\" role=\"alert\">" + escaped(*error) + "</p>" : "") +
          "<form method=\"post\" action=\"" + escaped(formPath) + "\">" +
          "<label>Email<input type=\"email\" name=\"email\" autocomplete=\"username\" "
          "required value=\"" +
          escaped(email) + "\"></label>" +
          "<label>Password<input type=\"password\" name=\"password\" "
          "autocomplete=\"current-password\" required></label>" +
          "<button type=\"submit\">Sign in and continue</button></form>" +
          "<p class=\"note\">Your password is checked by Kova and not kept by this page.</p>");
}

std::string outcomePage(const std::string& heading, const std::string& text,
                        const std::optional<std::string>& openerMessage,
                        const std::vector<std::string>& openerOrigins) {
  std::string script;
  // With no opener message the script stays empty and the page is static.
  if (openerMessage) {
    // JSON is valid JavaScript; escaping "<" keeps the data from closing the script element.
    auto data = nlohmann::json{{"type", *openerMessage}}.dump();
    auto origins = nlohmann::json(openerOrigins).dump();
    for (auto* text : {&data, &origins}) {
      for (std::size_t at = text->find('<'); at != std::string::npos; at = text->find('<', at)) {
        text->replace(at, 1, "\\u003c");
      }
    }
    // The message is posted to each origin in turn, and the try keeps a throwing call from
    // stopping the rest. The window closes after 1500 ms whether or not it has an opener.
    script = "<script>(function(){var message=" + data + ";var origins=" + origins +
             ";if(window.opener){origins.forEach(function(origin){try{window.opener.postMessage("
             "message,origin);}catch(e){}});}setTimeout(function(){window.close();},1500);})();"
             "</script>";
  }
  return page(heading, "<h1>" + escaped(heading) + "</h1><p>" + escaped(text) +
                           "</p><p class=\"note\">You can close this window.</p>" + script);
}

}  // namespace kova
