/*
 * Stores a user's weather location and builds a weather report from it on each preview, without
 * outside calls. Sunrise, sunset and daylight come from an approximate solar formula for the
 * location's local day; temperature, cloud, rain and wind are drawn from SeededNumbers seeded with
 * the rounded coordinates and the local date. The public Weather methods read or write the
 * location through the store and answer through statusFor or previewFor, which share one status
 * shape.
 */
#include "weather.h"

#include <date/tz.h>

#include <cmath>
#include <numbers>

#include "http_support.h"
#include "seeded_numbers.h"
#include "service_error.h"
#include "values.h"

namespace kova {

namespace {

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The error names the field and its bounds, printed as integers, e.g. "latitude must be a number
// from -90 to 90.".
double boundedNumber(const Fields& fields, const std::string& key, double low, double high) {
  const double value = fields.requiredNumber(key);
  if (value < low || value > high) {
    throw badRequest(key + " must be a number from " + std::to_string(static_cast<int>(low)) +
                     " to " + std::to_string(static_cast<int>(high)) + ".");
  }
  return value;
}

// An absent number becomes JSON null, so every saved location carries the same keys.
json optionalNumber(const Fields& fields, const std::string& key) {
  const auto value = fields.optionalNumber(key);
  return value ? json(*value) : json(nullptr);
}

// Fields are checked in order, so the first invalid one is the one reported. A given label is
// trimmed and must then be 1 to 120 UTF-16 units, so an all-blank label is refused rather than
// replaced by the default. capturedAt must parse but is kept as sent, while savedAt is the
// server's own time.
json readLocationInput(const json& body, TimePoint now) {
  const Fields fields(body);
  const double latitude = boundedNumber(fields, "latitude", -90, 90);
  const double longitude = boundedNumber(fields, "longitude", -180, 180);
  const auto accuracy = fields.optionalNumber("accuracyM");
  if (accuracy && *accuracy < 0) throw badRequest("accuracyM must be 0 or more.");
  std::string label = "Current location";
  if (const auto asked = fields.optionalString("label")) {
    label = trim(*asked);
    const auto length = utf16Length(label);
    if (length < 1 || length > 120)
      throw badRequest("label must be a text of 1 to 120 characters.");
  }
  const auto zone = fields.requiredString("timezone");
  if (!isTimeZoneName(zone)) throw badRequest(kExpectedTimeZone);
  const auto source = fields.optionalString("source").value_or("browser_geolocation");
  // source may be left out, but any other value is refused.
  if (source != "browser_geolocation") throw badRequest("source must be browser_geolocation.");
  const auto capturedAt = fields.requiredString("capturedAt");
  if (!parseUtc(capturedAt)) throw badRequest("capturedAt must be an ISO 8601 UTC date-time.");
  return {{"latitude", latitude},
          {"longitude", longitude},
          {"accuracyM", accuracy ? json(*accuracy) : json(nullptr)},
          {"altitudeM", optionalNumber(fields, "altitudeM")},
          {"headingDeg", optionalNumber(fields, "headingDeg")},
          {"speedMps", optionalNumber(fields, "speedMps")},
          {"label", label},
          {"timezone", zone},
          {"source", source},
          {"capturedAt", capturedAt},
          {"savedAt", formatUtc(now)}};
}

std::string risk(double value, double medium, double high) {
  // Thresholds are inclusive: risk(30, 24, 30) is "high" and risk(23.9, 24, 30) is "low".
  return value >= high ? "high" : value >= medium ? "medium" : "low";
}

}  // namespace

json weatherContext(const json& location, TimePoint now) {
  const double latitude = location["latitude"];
  const double longitude = location["longitude"];
  // locate_zone throws for an unknown name, so this relies on the location having passed
  // isTimeZoneName when saved.
  const auto* zone = date::locate_zone(location["timezone"].get<std::string>());
  const auto localNow = zone->to_local(now);
  const auto localDay = date::floor<date::days>(localNow);
  const auto ymd = date::year_month_day(localDay);
  // The day of year counts from 1 in the location's own calendar, so the report's date and
  // daylight follow the user's zone rather than UTC.
  const int dayOfYear = (localDay - date::local_days(ymd.year() / date::January / 1)).count() + 1;
  const std::string dateText = date::format("%F", localDay);

  // Sunrise and sunset from the solar declination; polar days and nights have none.
  const double declination = -23.44 * std::cos(radians(360.0 / 365.0 * (dayOfYear + 10)));
  // cosHour is the cosine of the sunrise hour angle: at or below -1 the sun never sets, at or
  // above 1 it never rises. At latitude 0 it is 0, an angle of 90 degrees, giving 360 minutes on
  // each side of noon.
  const double cosHour = -std::tan(radians(latitude)) * std::tan(radians(declination));
  // Solar noon in UTC minutes moves 4 minutes per degree of longitude: at 15 degrees east it is
  // 660, that is 11:00 UTC.
  const double noonUtcMinutes = 720.0 - 4.0 * longitude;
  json sunrise = nullptr;
  json sunset = nullptr;
  // These defaults cover the polar cases, leaving sunrise and sunset null: 24 hours and isDay true
  // under a sun that never sets, 0 hours and isDay false when it never rises.
  double daylightHours = cosHour <= -1 ? 24.0 : 0.0;
  bool isDay = cosHour <= -1;
  if (cosHour > -1 && cosHour < 1) {
    const double halfDayMinutes = 4.0 * degrees(std::acos(cosHour));
    // Twice the half day, in hours: 360 half-day minutes give 720 / 60 = 12 hours.
    daylightHours = halfDayMinutes / 30.0;
    // The local date is taken as a UTC midnight and the UTC noon offset added, so rise and set are
    // UTC instants, shown afterwards in the zone's local time.
    const auto utcDay = TimePoint(std::chrono::sys_days(localDay.time_since_epoch()));
    const auto rise = utcDay + std::chrono::minutes(std::lround(noonUtcMinutes - halfDayMinutes));
    const auto set = utcDay + std::chrono::minutes(std::lround(noonUtcMinutes + halfDayMinutes));
    sunrise = date::format("%H:%M", zone->to_local(std::chrono::floor<std::chrono::minutes>(rise)));
    sunset = date::format("%H:%M", zone->to_local(std::chrono::floor<std::chrono::minutes>(set)));
    isDay = now >= rise && now < set;
  }

  // The seed uses tenths of a degree and the local date: latitude 51.47 and longitude -0.45 give
  // "515,-5|" followed by the date text.
  SeededNumbers numbers(std::to_string(std::lround(latitude * 10)) + "," +
                        std::to_string(std::lround(longitude * 10)) + "|" + dateText);
  // season peaks at +1 around day 200 in the north; the sign flips for southern latitudes, so
  // their warm season falls around the new year.
  const double season =
      std::cos(radians(360.0 / 365.0 * (dayOfYear - 200))) * (latitude >= 0 ? 1.0 : -1.0);
  // Base 27 C, minus 0.35 per degree of latitude, plus 9 times season and up to 3 either way,
  // rounded to one decimal: latitude 50 at season 1 with no noise gives 27 - 17.5 + 9 = 18.5.
  const double temperature =
      std::round((27.0 - 0.35 * std::abs(latitude) + 9.0 * season + numbers.between(-3.0, 3.0, 1)) *
                 10) /
      10;
  const int cloud = numbers.between(0, 100);
  // Rain is drawn only when cloud exceeds 70, so skies below that stay dry, and any rain above 0
  // makes the condition "Light rain" whatever the cloud.
  const double rain = cloud > 70 ? numbers.between(0.0, 6.0, 1) : 0.0;
  const double wind = numbers.between(2.0, 38.0, 1);
  const char* condition = rain > 0     ? "Light rain"
                          : cloud > 75 ? "Overcast"
                          : cloud > 35 ? "Partly cloudy"
                                       : "Clear";
  const std::string morningQuality = cloud < 40 ? "good" : cloud < 75 ? "ok" : "poor";
  json morning = nullptr;
  if (sunrise.is_string()) {
    // sunrise is a string only when the sun both rises and sets, so this parse has a value; the
    // window is the hour after sunrise, wrapped past midnight by formatLocalTime.
    const int rise = *parseLocalTime(sunrise.get<std::string>());
    morning = {{"start", sunrise},
               {"end", formatLocalTime(rise + 60)},
               {"quality", morningQuality},
               {"reason", "The first hour of daylight sets your body clock for tonight."}};
  }
  const std::string heat = risk(temperature, 24, 30);
  // feelsLikeC takes wind / 20 off the temperature, gustKmh is 1.4 times the wind, and
  // sunshineHours is daylight times the clear share: 12 hours at cloud 25 gives 9.0. The outdoor
  // window is always 16:30 to 18:00, and the night is taken as 6 degrees cooler than now.
  return {{"locationLabel", location["label"]},
          {"timezone", location["timezone"]},
          {"date", dateText},
          {"current",
           {{"condition", condition},
            {"temperatureC", temperature},
            {"feelsLikeC", std::round((temperature - wind / 20.0) * 10) / 10},
            {"humidityPct", numbers.between(35, 90)},
            {"isDay", isDay},
            {"windKmh", wind},
            {"gustKmh", std::round(wind * 14) / 10},
            {"precipitationMm", rain},
            {"cloudCoverPct", cloud}}},
          {"daylight",
           {{"sunrise", sunrise},
            {"sunset", sunset},
            {"daylightHours", std::round(daylightHours * 10) / 10},
            {"sunshineHours", std::round(daylightHours * (100 - cloud) / 10) / 10},
            {"morningLightWindow", morning}}},
          {"outdoorWindow",
           {{"start", "16:30"},
            {"end", "18:00"},
            {"quality", rain > 0         ? "poor"
                        : heat == "high" ? "ok"
                                         : "good"},
            {"reason", rain > 0 ? "Rain is likely; an indoor session is the easier choice."
                                : "The late afternoon is the mildest stretch of the day."}}},
          {"trainingModifiers",
           {{"heatRisk", heat},
            {"rainRisk", risk(rain, 0.5, 3.0)},
            {"windRisk", risk(wind, 25, 35)},
            {"uvRisk", cloud < 40 && season > 0.3 ? "high"
                       : cloud < 70               ? "medium"
                                                  : "low"},
            {"summary", heat == "high" ? "Hot today: train early and drink more."
                                       : "Conditions suit your usual training."}}},
          {"sleepEnvironment",
           {{"hotNightRisk", risk(temperature - 6, 20, 24)},
            {"note", temperature - 6 >= 20 ? "A warm night: keep the bedroom cool and dark."
                                           : "A cool night is good for deep sleep."}}},
          {"fetchedAt", formatUtc(now)}};
}

json Weather::statusFor(const std::optional<json>& location) {
  // configured is always true; connected and lastSyncedAt follow whether a location is saved.
  return {{"configured", true},
          {"connected", location.has_value()},
          {"location", location.value_or(json(nullptr))},
          {"lastSyncedAt", location ? (*location)["savedAt"] : json(nullptr)},
          {"error", nullptr}};
}

json Weather::previewFor(const std::optional<json>& location) {
  // Each preview recomputes the context at the clock's current time; nothing is cached.
  return {{"status", statusFor(location)},
          {"context", location ? weatherContext(*location, context_.clock.now()) : json(nullptr)}};
}

json Weather::status(const User& user) {
  return statusFor(context_.store.findWeatherLocation(user.id));
}

json Weather::preview(const User& user) {
  return previewFor(context_.store.findWeatherLocation(user.id));
}

json Weather::saveLocation(const User& user, const json& body) {
  // The body is validated before anything is written, so a refused body leaves the saved location
  // as it was; the reply is built from the new location, not read back.
  const auto location = readLocationInput(body, context_.clock.now());
  context_.store.saveWeatherLocation(user.id, location);
  return previewFor(location);
}

json Weather::deleteLocation(const User& user) {
  // The reply is the empty status whether or not a location was saved.
  context_.store.deleteWeatherLocation(user.id);
  return statusFor(std::nullopt);
}

}  // namespace kova
