/*
 * Lists the screen areas that windows are placed on and finds which of them holds a given
 * rectangle. On X11 the Xinerama heads are used. When Xinerama is off, cannot be queried or
 * reports no heads, GDK's monitor geometries are used instead.
 */
#include "shell/gtk/monitors.hpp"

#include <X11/extensions/Xinerama.h>
#include <gdk/gdkx.h>

namespace kova::shell::gtk {
namespace {

std::optional<std::vector<host::Monitor>> xinerama_heads(GdkDisplay* display) {
  if (!GDK_IS_X11_DISPLAY(display)) {
    return std::nullopt;
  }
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  if (!XineramaIsActive(xdisplay)) {
    return std::nullopt;
  }
  // The heads array is copied into `monitors` and then released with XFree.
  int count = 0;
  XineramaScreenInfo* heads = XineramaQueryScreens(xdisplay, &count);
  if (heads == nullptr) {
    return std::nullopt;
  }
  std::vector<host::Monitor> monitors;
  for (int i = 0; i < count; ++i) {
    monitors.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
  }
  XFree(heads);
  return monitors;
}

}  // namespace

std::vector<host::Monitor> desktop_monitors(GdkDisplay* display) {
  if (display == nullptr) {
    return {};
  }
  // An empty head list also falls back to GDK's monitors.
  if (auto heads = xinerama_heads(display); heads && !heads->empty()) {
    return *heads;
  }
  std::vector<host::Monitor> monitors;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    monitors.push_back({area.x, area.y, area.width, area.height});
  }
  return monitors;
}

std::optional<host::Monitor> monitor_holding(const std::vector<host::Monitor>& monitors,
                                             const GdkRectangle& area) {
  // The centre uses integer halving: x=100 and width=801 give 500. Bounds are half-open, so with
  // monitors at 0–1920 and 1920–3840, a centre at 1920 belongs to the second. The first match
  // wins.
  const int x = area.x + area.width / 2;
  const int y = area.y + area.height / 2;
  for (const host::Monitor& monitor : monitors) {
    if (x >= monitor.x && x < monitor.x + monitor.width && y >= monitor.y &&
        y < monitor.y + monitor.height) {
      return monitor;
    }
  }
  return std::nullopt;
}

}  // namespace kova::shell::gtk
