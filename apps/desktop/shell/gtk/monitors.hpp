#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "host/shell.hpp"

namespace kova::shell::gtk {

// The monitors as the window manager places windows on them. On X11 these are the Xinerama
// heads, which also hold the logical monitors `xrandr --setmonitor` makes (GDK 3 leaves out a
// monitor without an output of its own); elsewhere GDK's monitors.
std::vector<host::Monitor> desktop_monitors(GdkDisplay* display);

// The monitor of `monitors` that holds the centre of `area`.
std::optional<host::Monitor> monitor_holding(const std::vector<host::Monitor>& monitors,
                                             const GdkRectangle& area);

}  // namespace kova::shell::gtk
