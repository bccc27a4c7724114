/*
 * Checks that a background start creates the main window hidden and unfocused while every other
 * window keeps its description. It also checks that a reopen or the tray's show item then brings
 * the main window up. apply_start_mode rewrites context.windows, and run passes them on to the
 * shell. Call order is read from the FakeShell log.
 */
#include "host/start_mode.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app_config.hpp"
#include "host/start_up.hpp"
#include "host/tray.hpp"
#include "tests/fake_shell.hpp"

namespace kova::host {
namespace {

using ::testing::ElementsAre;
using testing::FakeApp;
using testing::FakeShell;

// Started at login: the main window exists, hidden, with its page; only the tray shows.
TEST(BackgroundStart, CreatesTheMainWindowHiddenAndShowsItOnlyWhenAsked) {
  FakeShell shell;
  AppContext context;
  context.windows = {main_window_description()};
  context.window_icons = {"png"};
  // Registers the tray, so its menu, including the show item, exists in the fake app.
  const auto with_tray = [&](Shell& builder) {
    builder.set_setup_step(tray_setup_step(context));
    builder.set_menu_event_handler(handle_menu_event);
  };
  // Unlike a window start, no "main: show" follows the tray creation.
  ASSERT_EQ(run(shell, context, with_tray, StartMode::background), 0);
  EXPECT_THAT(
      shell.log.calls,
      ElementsAre("shell: add_notifications", "shell: add_url_opener", "shell: set_setup_step",
                  "shell: set_menu_event_handler", "shell: set_window_event_handler",
                  "shell: build", "app: run", "app: create_window main", "app: create_tray"));
  FakeApp& app = *shell.app();
  EXPECT_FALSE(app.window("main")->visible());
  EXPECT_FALSE(app.window("main")->description().focused);

  // A second launch (reopen) and "Show Kova" each bring it up like any hidden main window.
  for (const auto& bring_up :
       {+[](FakeApp& a) { a.reopen(); }, +[](FakeApp& a) { a.click_menu_item("show"); }}) {
    (void)app.window("main")->hide();
    // The hide above puts each bring-up in the same starting state before the log is cleared.
    shell.log.calls.clear();
    bring_up(app);
    EXPECT_THAT(shell.log.calls, ElementsAre("main: show", "main: unminimize", "main: focus"));
    EXPECT_TRUE(app.window("main")->visible());
  }
}

TEST(BackgroundStart, LeavesEveryWindowButTheMainOneAsDescribed) {
  WindowDescription other = main_window_description();
  other.label = "lock-overlay";
  AppContext context;
  context.windows = {main_window_description(), other};
  apply_start_mode(context, StartMode::window);
  // Window mode leaves the main window visible and focused.
  EXPECT_TRUE(context.windows[0].visible && context.windows[0].focused);
  apply_start_mode(context, StartMode::background);
  EXPECT_FALSE(context.windows[0].visible || context.windows[0].focused);
  // Only windows[0] is changed; the second window keeps visible and focused.
  EXPECT_TRUE(context.windows[1].visible && context.windows[1].focused);
}

}  // namespace
}  // namespace kova::host
