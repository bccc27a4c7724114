/*
 * Checks how the lock and focus overlay windows are described and how show_lock_overlay and
 * show_focus_overlay drive the shell. The first request creates the window. Later requests show
 * the existing one, make it fullscreen (lock overlay only) and focus it, stopping at the first
 * failing shell call. DesktopTestApp records every shell call in shell.log.calls and fails each
 * call named in shell.log.failing with "<call> failed". Commands sent through app->invoke wait
 * until run_posted_work, which lets overlapping requests be tested.
 */
#include "host/overlays.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/desktop_test_app.hpp"

namespace kova::host {
namespace {

using testing::DesktopTestApp;
using ::testing::ElementsAre;

TEST(OverlayWindows, AreDescribedWithEveryProperty) {
  // The lock overlay covers its monitor: it is fullscreen, undecorated and not resizable, and it
  // is shown focused.
  WindowDescription lock = overlay_description(Overlay::lock);
  EXPECT_EQ(lock.label, "lock-overlay");
  EXPECT_EQ(lock.content, "index.html?desktopOverlay=lock");
  EXPECT_EQ(lock.title, "Kova Sleep Protection");
  EXPECT_TRUE(lock.fullscreen && lock.always_on_top && lock.visible && lock.focused);
  EXPECT_FALSE(lock.decorations || lock.resizable);

  // The focus overlay is a fixed-size, centred, decorated window kept above others, never
  // fullscreen.
  WindowDescription focus = overlay_description(Overlay::focus);
  EXPECT_EQ(focus.label, "focus-overlay");
  EXPECT_EQ(focus.content, "index.html?desktopOverlay=focus");
  EXPECT_EQ(focus.title, "Kova Protection");
  EXPECT_EQ(focus.size, (Size{520, 520}));
  EXPECT_EQ(focus.min_size, (Size{420, 460}));
  EXPECT_TRUE(focus.centred && focus.decorations && focus.always_on_top && focus.visible &&
              focus.focused);
  EXPECT_FALSE(focus.fullscreen || focus.resizable);
}

TEST(OverlayCommands, BuildOnFirstRequestThenReuseTheWindow) {
  DesktopTestApp host;
  EXPECT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
  EXPECT_EQ(host.invoke("show_focus_overlay")->resolved, nullptr);
  // A window-manager close hides the lock overlay, as the "lock-overlay: hide" entry shows. The
  // next show_lock_overlay therefore reuses it instead of creating it again.
  host.app->request_close("lock-overlay");
  EXPECT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
  EXPECT_EQ(host.invoke("show_focus_overlay")->resolved, nullptr);
  // Creating a window is followed by one focus. Reuse shows, then focuses, and only the lock
  // overlay is made fullscreen again in between.
  EXPECT_THAT(host.shell.log.calls,
              ElementsAre("app: create_window lock-overlay", "lock-overlay: focus",
                          "app: create_window focus-overlay", "focus-overlay: focus",
                          "lock-overlay: hide", "lock-overlay: show", "lock-overlay: fullscreen",
                          "lock-overlay: focus", "focus-overlay: show", "focus-overlay: focus"));
  EXPECT_TRUE(host.app->window("lock-overlay")->visible());
}

TEST(OverlayCommands, EndWithTheFirstFailureAndMakeNoLaterRequest) {
  struct Case {
    const char* failing;
    std::vector<std::string> expected_calls;
  };
  for (const Case& c : {
           // Each case fails one step of the reuse path. The log ends at that step, so no later
           // step is attempted, and the rejection is that step's text.
           Case{"lock-overlay: show", {"lock-overlay: show"}},
           Case{"lock-overlay: fullscreen", {"lock-overlay: show", "lock-overlay: fullscreen"}},
           Case{"lock-overlay: focus",
                {"lock-overlay: show", "lock-overlay: fullscreen", "lock-overlay: focus"}},
       }) {
    DesktopTestApp host;
    // The first request builds the window so that every case exercises the reuse path.
    ASSERT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
    host.shell.log.calls.clear();
    host.shell.log.failing = {c.failing};
    EXPECT_EQ(host.invoke("show_lock_overlay")->rejected, std::string{c.failing} + " failed");
    EXPECT_EQ(host.shell.log.calls, c.expected_calls);
  }
}

TEST(OverlayCommands, AFailedBuildIsAnsweredAndAFailedFocusLeavesTheNewWindow) {
  DesktopTestApp host;
  host.shell.log.failing = {"app: create_window focus-overlay"};
  EXPECT_EQ(host.invoke("show_focus_overlay")->rejected, "app: create_window focus-overlay failed");
  // A failed creation leaves no window behind, so the next request creates it again.
  EXPECT_EQ(host.app->window("focus-overlay"), nullptr);

  host.shell.log.failing = {"focus-overlay: focus"};
  // A failed focus after a successful creation still rejects the call, but the new window stays
  // and is visible.
  EXPECT_EQ(host.invoke("show_focus_overlay")->rejected, "focus-overlay: focus failed");
  ASSERT_NE(host.app->window("focus-overlay"), nullptr);
  EXPECT_TRUE(host.app->window("focus-overlay")->visible());

  host.shell.log = {};
  EXPECT_EQ(host.invoke("show_focus_overlay")->resolved, nullptr);
  // The window left by the failed attempt is reused: it is shown and focused, not created again.
  EXPECT_THAT(host.shell.log.calls, ElementsAre("focus-overlay: show", "focus-overlay: focus"));
}

TEST(OverlayCommands, OverlappingRequestsBuildOneWindowAndRefuseTheSecond) {
  DesktopTestApp host;
  // Calls app->invoke directly, so the command is posted and runs only in run_posted_work.
  auto call = [&] {
    return host.app->invoke({.window_label = "main",
                             .origin = "kova://localhost",
                             .command = "show_lock_overlay",
                             .arguments = nlohmann::json::object()});
  };
  auto first = call();
  auto second = call();
  // Neither reply is settled before the posted work runs.
  EXPECT_FALSE(first->resolved || first->rejected);
  host.app->run_posted_work();
  EXPECT_EQ(first->resolved, nullptr);
  // The second request finds the label the first one created, so it is refused instead of making a
  // second window.
  EXPECT_EQ(second->rejected, "a window labelled lock-overlay already exists");
  EXPECT_THAT(host.shell.log.calls,
              ElementsAre("app: create_window lock-overlay", "lock-overlay: focus"));
}

TEST(OverlayCommands, LeaveTheMainWindowAlone) {
  DesktopTestApp host;
  (void)host.invoke("show_lock_overlay");
  (void)host.invoke("show_focus_overlay");
  // Any log entry starting with "main:" would be a call on the main window, and neither overlay
  // command may make one.
  for (const std::string& call : host.shell.log.calls) {
    EXPECT_THAT(call, ::testing::Not(::testing::StartsWith("main:")));
  }
}

}  // namespace
}  // namespace kova::host
