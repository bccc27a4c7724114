#include "connect_pages.h"

#include <nlohmann/json.hpp>

namespace kova {

namespace {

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
         "</style></head><body><main>" +
         body + "</main></body></html>";
}

}  // namespace

std::string consentPage(const std::string& providerName, const std::string& callbackPath,
                        const std::string& state) {
  const auto base = escaped(callbackPath) + "?state=" + escaped(state);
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

std::string outcomePage(const std::string& heading, const std::string& text,
                        const std::optional<std::string>& openerMessage,
                        const std::vector<std::string>& openerOrigins) {
  std::string script;
  if (openerMessage) {
    // JSON is valid JavaScript; escaping "<" keeps the data from closing the script element.
    auto data = nlohmann::json{{"type", *openerMessage}}.dump();
    auto origins = nlohmann::json(openerOrigins).dump();
    for (auto* text : {&data, &origins}) {
      for (std::size_t at = text->find('<'); at != std::string::npos; at = text->find('<', at)) {
        text->replace(at, 1, "\\u003c");
      }
    }
    script = "<script>(function(){var message=" + data + ";var origins=" + origins +
             ";if(window.opener){origins.forEach(function(origin){try{window.opener.postMessage("
             "message,origin);}catch(e){}});}setTimeout(function(){window.close();},1500);})();"
             "</script>";
  }
  return page(heading, "<h1>" + escaped(heading) + "</h1><p>" + escaped(text) +
                           "</p><p class=\"note\">You can close this window.</p>" + script);
}

}  // namespace kova
