#pragma once

#include <string_view>

#include "host/shell.hpp"

namespace kova::host {

// While the lock overlay shows, every other monitor gets a cover window in the lock screen's
// backdrop ("lock-cover-1", "lock-cover-2"... reused like every window, never destroyed).

bool is_lock_cover(std::string_view label);

// Covers each monitor but the lock overlay's and hides the covers no monitor needs; with the lock
// overlay hidden, hides them all. The lock overlay is brought back in front of any cover shown.
// Covers are asked for on the user's behalf: their failures leave the lock overlay as it is.
void cover_other_monitors(AppHandle& app);

void hide_lock_covers(AppHandle& app);

// A click on a cover goes to the lock overlay.
void focus_lock_overlay(AppHandle& app);

}  // namespace kova::host
