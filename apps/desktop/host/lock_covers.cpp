#include "host/lock_covers.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/overlays.hpp"

namespace kova::host {
namespace {

constexpr std::string_view kCoverPrefix = "lock-cover-";

std::string cover_label(std::size_t index) {
  return std::string{kCoverPrefix} + std::to_string(index + 1);
}

CoverDescription cover_description(std::size_t index, const Monitor& monitor) {
  return {
      .label = cover_label(index),
      .title = overlay_description(Overlay::lock).title,
      .monitor = monitor,
      // The lock screen's own backdrop, so the monitors read as one protected desk.
      .background_css =
          "radial-gradient(circle at 50% 24%, rgba(127, 232, 200, 0.22), "
          "transparent 36%), linear-gradient(to bottom, #07100e, #0d1916)",
  };
}

// Shows the cover with this index on `monitor`, building it the first time.
bool show_cover(AppHandle& app, std::size_t index, const Monitor& monitor) {
  Window* cover = app.find_window(cover_label(index));
  if (cover == nullptr) {
    return app.create_cover(cover_description(index, monitor)).ok();
  }
  // A cover that will not move stays hidden rather than sit on the wrong monitor.
  return cover->move_to(monitor).ok() && cover->show().ok();
}

void hide_covers_from(AppHandle& app, std::size_t first) {
  for (std::size_t index = first;; ++index) {
    Window* cover = app.find_window(cover_label(index));
    if (cover == nullptr) {
      return;
    }
    if (cover->visible()) {
      (void)cover->hide();
    }
  }
}

Window* lock_overlay(AppHandle& app) {
  return app.find_window(overlay_description(Overlay::lock).label);
}

}  // namespace

bool is_lock_cover(std::string_view label) { return label.starts_with(kCoverPrefix); }

void cover_other_monitors(AppHandle& app) {
  Window* lock = lock_overlay(app);
  std::optional<Monitor> lock_monitor = lock != nullptr ? lock->monitor() : std::nullopt;
  // Without knowing the lock overlay's monitor a cover could land on top of it: cover nothing.
  if (lock == nullptr || !lock->visible() || !lock_monitor) {
    hide_covers_from(app, 0);
    return;
  }
  std::vector<Monitor> others = app.monitors();
  std::erase(others, *lock_monitor);
  bool shown = false;
  for (std::size_t index = 0; index < others.size(); ++index) {
    shown = show_cover(app, index, others[index]) || shown;
  }
  hide_covers_from(app, others.size());
  if (shown) {
    (void)lock->focus();
  }
}

void hide_lock_covers(AppHandle& app) { hide_covers_from(app, 0); }

void focus_lock_overlay(AppHandle& app) {
  if (Window* lock = lock_overlay(app); lock != nullptr && lock->visible()) {
    (void)lock->focus();
  }
}

}  // namespace kova::host
