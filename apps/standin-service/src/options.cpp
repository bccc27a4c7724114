/*
 * Turns command-line arguments into Options, starting from the default data directory and applying
 * each flag in order. A repeated flag overrides earlier ones, except that --app-origin appends and
 * --missing-sources sets one day at a time. Each malformed value throws std::invalid_argument with
 * a message that names the flag, and main shows usageText along with it.
 */
#include "options.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace kova {

namespace {

int parseNumber(const std::string& flag, const std::string& text, int low, int high) {
  // from_chars takes no leading spaces or plus sign, and the end check refuses trailing text, so
  // "80x" fails even though 80 parses. Both bounds are inclusive.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw std::invalid_argument(flag + " expects a number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", got \"" + text + "\"");
  }
  return value;
}

// "YYYY-MM-DD:garmin,strava" or "YYYY-MM-DD:none".
void addMissingSources(StandinSettings& settings, const std::string& text) {
  // Splits at the first colon. With no colon the whole text is read as the date and the list
  // counts as missing, so the call throws.
  const auto colon = text.find(':');
  const auto day = parseDate(std::string_view(text).substr(0, colon));
  const auto missing = colon == std::string::npos
                           ? std::nullopt
                           : parseMissingSources(std::string_view(text).substr(colon + 1));
  if (!day || !missing) {
    throw std::invalid_argument(
        "--missing-sources expects YYYY-MM-DD:LIST, LIST being \"none\" or any of garmin, watch, "
        "screentime, calendar, strava separated by commas; got \"" +
        text + "\"");
  }
  // A later entry for the same day replaces the earlier list.
  settings.missingSources[*day] = *missing;
}

GarminLoginMode garminLoginMode(const std::string& text) {
  if (text == "normal") return GarminLoginMode::Normal;
  if (text == "rate-limited") return GarminLoginMode::RateLimited;
  if (text == "timed-out") return GarminLoginMode::TimedOut;
  throw std::invalid_argument("--garmin-login expects normal, rate-limited or timed-out, got \"" +
                              text + "\"");
}

}  // namespace

std::filesystem::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty XDG_DATA_HOME counts as unset, and the fallback path is relative to the working
  // directory.
  if (xdg != nullptr && *xdg != '\0') return std::filesystem::path(xdg) / "kova-standin";
  return std::filesystem::path(".standin-data");
}

Options parseOptions(const std::vector<std::string>& arguments) {
  Options options;
  options.dataDir = defaultDataDir();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto& flag = arguments[i];
    // value consumes the next argument by advancing i, so the loop skips over it, and a flag given
    // last has no value and throws.
    const auto value = [&]() -> std::string {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(flag + " needs a value");
      return arguments[++i];
    };
    // Help only sets a flag and parsing goes on, so a bad argument after it still fails.
    if (flag == "--help" || flag == "-h") {
      options.showHelp = true;
    } else if (flag == "--port") {
      options.port = parseNumber(flag, value(), 0, 65535);
    } else if (flag == "--host") {
      options.host = value();
    } else if (flag == "--data-dir") {
      options.dataDir = value();
    } else if (flag == "--protection-starts-now") {
      options.settings.protectionStartsNow = true;
    } else if (flag == "--protection-starts-in") {
      options.settings.protectionStartsIn =
          std::chrono::seconds(parseNumber(flag, value(), 0, 86400));
    } else if (flag == "--refused-garmin-password") {
      options.settings.refusedGarminPassword = value();
    } else if (flag == "--garmin-login") {
      options.settings.garminLogin = garminLoginMode(value());
    } else if (flag == "--strava-not-configured") {
      options.settings.stravaConfigured = false;
    } else if (flag == "--reply-pace-ms") {
      options.settings.replyPace = std::chrono::milliseconds(parseNumber(flag, value(), 0, 5000));
    } else if (flag == "--app-origin") {
      options.settings.extraAppOrigins.push_back(value());
    } else if (flag == "--missing-sources") {
      addMissingSources(options.settings, value());
    } else {
      throw std::invalid_argument("unknown option " + flag);
    }
  }
  return options;
}

std::string usageText() {
  return R"(kova-standin: a local stand-in for the Kova coaching service (not the product's backend)

Usage: kova-standin [options]

  --port N                       port to listen on (default 8000; 0 picks a free port)
  --host ADDR                    address to listen on (default 127.0.0.1)
  --data-dir DIR                 where the database lives
                                 (default $XDG_DATA_HOME/kova-standin, else ./.standin-data)
  --protection-starts-now        tonight's protection window starts at once (overlay demos)
  --protection-starts-in SECONDS tonight's protection window starts that long after it is requested
  --refused-garmin-password PW   Garmin password the stand-in refuses (default wrong-password)
  --garmin-login MODE            Garmin logins: normal, rate-limited (429) or timed-out
  --strava-not-configured        Strava reports no app keys ("configured": false)
  --reply-pace-ms N              pause between streamed pieces of a coach reply (default 35)
  --app-origin ORIGIN            another web origin allowed to call the service (repeatable)
  --missing-sources DATE:LIST    the dashboard of DATE lacks exactly LIST: "none" or any of
                                 garmin, watch, screentime, calendar, strava (repeatable)
  --help                         show this text

The address actually used is printed as one line: "listening on http://HOST:PORT".
WhatsApp verification codes are printed on standard output.
)";
}

}  // namespace kova
