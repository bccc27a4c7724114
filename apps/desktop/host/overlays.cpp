/*
 * Shows the lock or focus overlay as a chain of steps, each posted to the main thread as its own
 * turn and run only after the one before succeeds. show_overlay first posts a lookup turn that
 * picks steps for an existing window or for building one. run_next_step then walks the StepChain
 * until the steps run out or one fails, calling done once with the result. The posted closures
 * share the chain, which keeps it alive between turns. For the lock overlay the last step covers
 * the other monitors.
 */
#include "host/overlays.hpp"

#include <memory>
#include <string>
#include <vector>

#include "host/lock_covers.hpp"

namespace kova::host {
namespace {

using Step = std::function<Outcome(AppHandle&)>;

// next indexes the step to run; it only advances inside a posted closure, on the main thread.
struct StepChain {
  std::vector<Step> steps;
  std::size_t next = 0;
  std::function<void(Outcome)> done;
};

// Reaching the end calls done without another post. With two steps: turn one runs step 0 and posts
// again; turn two runs step 1, finds next == 2 and calls done in that same turn.
void run_next_step(AppHandle& app, std::shared_ptr<StepChain> chain) {
  if (chain->next == chain->steps.size()) {
    chain->done(Outcome::success());
    return;
  }
  app.post_to_main_thread([chain](AppHandle& loop) {
    // next advances before the result is examined, so a failed step is never run again.
    Outcome outcome = chain->steps[chain->next++](loop);
    if (!outcome.ok()) {
      chain->done(outcome);
      return;
    }
    run_next_step(loop, chain);
  });
}

// Windows are never destroyed, so a window found once is found again by every later step.
Step on_window(std::string label, Outcome (*request)(Window&)) {
  // The window is looked up afresh in each step rather than held, so every step sees the window as
  // it is in its own turn.
  return [label = std::move(label), request](AppHandle& app) {
    Window* window = app.find_window(label);
    return window ? request(*window) : Outcome::failure("window " + label + " is not available");
  };
}

Outcome show(Window& window) { return window.show(); }
Outcome enter_fullscreen(Window& window) { return window.set_fullscreen(true); }
Outcome focus(Window& window) { return window.focus(); }

// The lock overlay is answered once it is on screen and the other monitors are covered too.
Outcome cover_the_other_monitors(AppHandle& app) {
  cover_other_monitors(app);
  return Outcome::success();
}

// An existing lock overlay is shown, made full screen again and focused before covers are placed;
// the focus overlay only needs show and focus.
std::vector<Step> steps_for_existing(Overlay overlay, const std::string& label) {
  if (overlay == Overlay::lock) {
    return {on_window(label, show), on_window(label, enter_fullscreen), on_window(label, focus),
            cover_the_other_monitors};
  }
  return {on_window(label, show), on_window(label, focus)};
}

// The label is copied before the description moves into the build step, because later steps find
// the window by it. No show step follows the build: the description already asks for a visible,
// focused window.
std::vector<Step> steps_for_new(Overlay overlay, WindowDescription description) {
  std::string label = description.label;
  Step build = [description = std::move(description)](AppHandle& app) {
    Result<Window*> created = app.create_window(description);
    // The created window's pointer is not kept; the following steps find it by label.
    return created.ok() ? Outcome::success() : Outcome::failure(created.error());
  };
  if (overlay == Overlay::lock) {
    return {std::move(build), on_window(label, focus), cover_the_other_monitors};
  }
  return {std::move(build), on_window(label, focus)};
}

}  // namespace

// Overlay::lock gets the full-screen description; any other value gets the focus overlay's.
WindowDescription overlay_description(Overlay overlay) {
  if (overlay == Overlay::lock) {
    return {
        .label = "lock-overlay",
        .content = "index.html?desktopOverlay=lock",
        .title = "Kova Sleep Protection",
        .size = {1180, 820},
        .min_size = std::nullopt,
        .centred = false,
        .resizable = false,
        .decorations = false,
        .fullscreen = true,
        .always_on_top = true,
        .visible = true,
        .focused = true,
        .background = {7, 16, 14, 255},
    };
  }
  return {
      .label = "focus-overlay",
      .content = "index.html?desktopOverlay=focus",
      .title = "Kova Protection",
      .size = {520, 520},
      .min_size = Size{420, 460},
      .centred = true,
      .resizable = false,
      .decorations = true,
      .fullscreen = false,
      .always_on_top = true,
      .visible = true,
      .focused = true,
      .background = {244, 248, 247, 255},
  };
}

void show_overlay(AppHandle& app, Overlay overlay, std::function<void(Outcome)> done) {
  auto chain = std::make_shared<StepChain>();
  chain->done = std::move(done);
  // The lookup is a turn of its own: what it finds decides the requests that follow.
  app.post_to_main_thread([chain, overlay](AppHandle& loop) {
    WindowDescription description = overlay_description(overlay);
    // The description is moved into the build step only when no window has its label; the existing
    // branch uses just the label.
    chain->steps = loop.find_window(description.label)
                       ? steps_for_existing(overlay, description.label)
                       : steps_for_new(overlay, std::move(description));
    run_next_step(loop, chain);
  });
}

}  // namespace kova::host
