/*
 * Supplies positions to WebKit's geolocation manager for the app's pages, either from a fixed
 * position or from GeoClue. One heap-allocated PositionFeed is shared by the manager's start and
 * stop signals, the GeoClue connection callback, the location notification and a one-second timer.
 * Start opens the timer and a source; each new reading is stored in `last` and fed. The timer
 * feeds the reading again or repeats a connection failure, and stop takes down the timer, the
 * pending connection and the client. Permission for positions is granted only to pages on the app
 * origin.
 */
#include "shell/gtk/geolocation.hpp"

#include <geoclue.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "host/app_config.hpp"

namespace kova::shell::gtk {
namespace {

// GeoClue reports an unknown altitude, speed or heading as this value.
constexpr double kUnknown = -G_MAXDOUBLE;
// WebKit treats a position fed only once as stale for the next fresh request, so the last reading
// is fed again every second for as long as pages are listening.
constexpr guint kRefeedSeconds = 1;

struct Reading {
  double latitude = 0;
  double longitude = 0;
  double accuracy = 0;
  double altitude = kUnknown;
  double speed = kUnknown;
  double heading = kUnknown;
};

// The feed's shared state; one instance per web context, passed as user data to every callback
// below.
struct PositionFeed {
  WebKitGeolocationManager* manager = nullptr;
  std::string desktop_id;
  std::optional<FixedPosition> fixed;
  bool listening = false;
  // Set while a GeoClue connection is pending; cancelling it is how stop abandons the connection.
  GCancellable* connecting = nullptr;
  GClueSimple* service = nullptr;
  std::optional<Reading> last;
  // Why the location service could not be reached; requests are failed with it while pages listen.
  std::optional<std::string> failure;
  // The source id of the refeed timer, or 0 when none runs.
  guint refeed = 0;
};

void feed(PositionFeed& positions) {
  // Nothing is fed before pages listen or before any reading exists.
  if (!positions.listening || !positions.last) {
    return;
  }
  const Reading& reading = *positions.last;
  WebKitGeolocationPosition* position =
      webkit_geolocation_position_new(reading.latitude, reading.longitude, reading.accuracy);
  if (reading.altitude != kUnknown) {
    webkit_geolocation_position_set_altitude(position, reading.altitude);
  }
  // Altitude is only checked against the sentinel, whereas speed and heading are also dropped when
  // negative.
  if (reading.speed >= 0) {
    webkit_geolocation_position_set_speed(position, reading.speed);
  }
  if (reading.heading >= 0) {
    webkit_geolocation_position_set_heading(position, reading.heading);
  }
  webkit_geolocation_manager_update_position(positions.manager, position);
  webkit_geolocation_position_free(position);
}

void read_service_location(PositionFeed& positions) {
  // With no location yet, `last` stays as it was; notify::location brings the first one later.
  GClueLocation* location = gclue_simple_get_location(positions.service);
  if (location == nullptr) {
    return;
  }
  positions.last =
      Reading{gclue_location_get_latitude(location), gclue_location_get_longitude(location),
              gclue_location_get_accuracy(location), gclue_location_get_altitude(location),
              gclue_location_get_speed(location),    gclue_location_get_heading(location)};
  feed(positions);
}

void on_service_location(GObject* /*service*/, GParamSpec* /*property*/, gpointer data) {
  read_service_location(*static_cast<PositionFeed*>(data));
}

void on_service_ready(GObject* /*source*/, GAsyncResult* result, gpointer data) {
  auto& positions = *static_cast<PositionFeed*>(data);
  GError* error = nullptr;
  GClueSimple* service = gclue_simple_new_finish(result, &error);
  if (service == nullptr) {
    // A cancelled connection comes from stop, which has already cleared `connecting`; touching it
    // here could clear the cancellable of a newer start.
    const bool stopped = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (!stopped) {
      g_clear_object(&positions.connecting);
      positions.failure =
          std::string{"The system's location service (GeoClue) is not available: "} +
          (error != nullptr ? error->message : "no answer");
      webkit_geolocation_manager_failed(positions.manager, positions.failure->c_str());
    }
    g_clear_error(&error);
    return;
  }
  g_clear_object(&positions.connecting);
  positions.service = service;
  // Subscribing before the first read catches later changes, and the read picks up any location
  // GeoClue already has.
  g_signal_connect(service, "notify::location", G_CALLBACK(on_service_location), &positions);
  read_service_location(positions);
}

// Requests made while WebKit still counts the failed service as running would wait for their
// time-out, so the failure is repeated to them as well.
gboolean on_refeed(gpointer data) {
  auto& positions = *static_cast<PositionFeed*>(data);
  if (positions.failure && positions.listening) {
    webkit_geolocation_manager_failed(positions.manager, positions.failure->c_str());
  } else {
    feed(positions);
  }
  return G_SOURCE_CONTINUE;
}

gboolean on_start(WebKitGeolocationManager* /*manager*/, gpointer data) {
  auto& positions = *static_cast<PositionFeed*>(data);
  positions.listening = true;
  // A start while the timer already runs does not add a second one.
  if (positions.refeed == 0) {
    positions.refeed = g_timeout_add_seconds(kRefeedSeconds, on_refeed, &positions);
  }
  if (positions.fixed) {
    // Only three fields are given, so altitude, speed and heading stay unknown for a fixed
    // position.
    positions.last =
        Reading{positions.fixed->latitude, positions.fixed->longitude, positions.fixed->accuracy};
    feed(positions);
  } else if (positions.service != nullptr) {
    read_service_location(positions);
  } else if (positions.connecting == nullptr) {
    // A service that failed before may run by now: every start asks again.
    positions.failure.reset();
    positions.connecting = g_cancellable_new();
    gclue_simple_new(positions.desktop_id.c_str(), GCLUE_ACCURACY_LEVEL_EXACT, positions.connecting,
                     on_service_ready, &positions);
  }
  // Returning TRUE claims the start, so positions come from this feed.
  return TRUE;
}

void on_stop(WebKitGeolocationManager* /*manager*/, gpointer data) {
  auto& positions = *static_cast<PositionFeed*>(data);
  positions.listening = false;
  // Forgetting the failure keeps a later start from repeating an old error.
  positions.failure.reset();
  if (positions.refeed != 0) {
    g_source_remove(positions.refeed);
    positions.refeed = 0;
  }
  if (positions.connecting != nullptr) {
    g_cancellable_cancel(positions.connecting);
    g_clear_object(&positions.connecting);
  }
  // Dropping the client ends GeoClue's tracking until a page asks again.
  g_clear_object(&positions.service);
}

bool on_app_origin(WebKitWebView* web_view) {
  const char* address = webkit_web_view_get_uri(web_view);
  if (address == nullptr) {
    return false;
  }
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(address);
  g_autofree char* text = webkit_security_origin_to_string(origin);
  webkit_security_origin_unref(origin);
  // Only an exact match of the page's origin with kAppOrigin counts; a page with no address is
  // never on it.
  return text != nullptr && host::kAppOrigin == text;
}

gboolean on_permission_request(WebKitWebView* web_view, WebKitPermissionRequest* request,
                               gpointer /*data*/) {
  if (!WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
    // Other kinds of permission return FALSE, which leaves them to other handlers or to WebKit's
    // default.
    return FALSE;
  }
  if (on_app_origin(web_view)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

}  // namespace

// Parses "latitude,longitude[,accuracy]": "52.5,13.4" gives accuracy 10 and "52.5,13.4,25" gives
// 25; a null or empty text means no fixed position.
std::optional<FixedPosition> parse_fixed_position(const char* text) {
  if (text == nullptr || *text == '\0') {
    return std::nullopt;
  }
  std::istringstream fields{text};
  // The classic locale keeps '.' as the decimal point whatever the user's locale is.
  fields.imbue(std::locale::classic());
  FixedPosition position;
  position.accuracy = 10;
  char comma = 0;
  if (!(fields >> position.latitude >> comma) || comma != ',' || !(fields >> position.longitude)) {
    return std::nullopt;
  }
  // A third field is optional, but anything read after the longitude must be a comma followed by a
  // number.
  if (fields >> comma) {
    if (comma != ',' || !(fields >> position.accuracy)) {
      return std::nullopt;
    }
  }
  // Trailing white space is skipped; any other leftover text rejects the whole value.
  fields >> std::ws;
  // Latitude must lie within ±90, longitude within ±180, and accuracy must not be negative, so
  // "91,0" is rejected.
  const bool on_globe = std::abs(position.latitude) <= 90 && std::abs(position.longitude) <= 180 &&
                        position.accuracy >= 0;
  if (!fields.eof() || !on_globe) {
    return std::nullopt;
  }
  return position;
}

void serve_positions(WebKitWebContext* web_context, std::string desktop_id,
                     std::optional<FixedPosition> fixed) {
  // Lives as long as the context, which lives until the process ends.
  auto* positions = new PositionFeed{};
  positions->manager = webkit_web_context_get_geolocation_manager(web_context);
  positions->desktop_id = std::move(desktop_id);
  positions->fixed = fixed;
  // The manager reports its start and stop to the shared feed.
  g_signal_connect(positions->manager, "start", G_CALLBACK(on_start), positions);
  g_signal_connect(positions->manager, "stop", G_CALLBACK(on_stop), positions);
}

void allow_app_positions(WebKitWebView* web_view) {
  // No user data is passed: the decision rests only on the view's current address.
  g_signal_connect(web_view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

}  // namespace kova::shell::gtk
