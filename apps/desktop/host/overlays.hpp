#pragma once

#include <functional>

#include "host/shell.hpp"

namespace kova::host {

enum class Overlay { lock, focus };

WindowDescription overlay_description(Overlay overlay);

// Finds the overlay window or builds it, then shows it (full screen again for the lock overlay) and
// focuses it. Each request is its own turn of the event loop, awaited before the next, the way an
// asynchronous command makes them: two overlapping requests for a new overlay both try to build it
// and the second is refused because the label is taken. `done` gets the first failure's text.
void show_overlay(AppHandle& app, Overlay overlay, std::function<void(Outcome)> done);

}  // namespace kova::host
