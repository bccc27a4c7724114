/*
 * Tests the host's event handling against a fake shell that logs each window call as "label:
 * action" and can be told to fail chosen calls. The tests check the show/unminimize/focus order of
 * `show_main_window`, and that it keeps going past failures. They also check that close requests
 * are always prevented and hide only their own window, that reopening brings back only the main
 * window, and that nothing happens without a main window.
 */
#include "host/app_events.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app_config.hpp"
#include "host/main_window.hpp"
#include "host/start_up.hpp"
#include "tests/fake_shell.hpp"

namespace kova::host {
namespace {

using ::testing::ElementsAre;
using testing::FakeApp;
using testing::FakeShell;
using ::testing::IsEmpty;

WindowDescription window_labelled(std::string label) {
  WindowDescription description = main_window_description();
  description.label = std::move(label);
  return description;
}

// A running application with the main window and both overlays, the log cleared after start-up.
class RunningApp : public ::testing::Test {
 protected:
  // `run` must return 0 before the test starts; the log is cleared so each test sees only its own
  // calls.
  void SetUp() override {
    AppContext context;
    context.windows = {main_window_description(), window_labelled("lock-overlay"),
                       window_labelled("focus-overlay")};
    ASSERT_EQ(run(shell, context), 0);
    app = shell.app();
    shell.log.calls.clear();
  }

  FakeShell shell;
  FakeApp* app = nullptr;
};

TEST_F(RunningApp, ShowMainWindowShowsUnminimizesThenFocuses) {
  show_main_window(*app);
  EXPECT_THAT(shell.log.calls, ElementsAre("main: show", "main: unminimize", "main: focus"));
}

// Each single failing step, and then all three at once, must still leave every step attempted.
TEST_F(RunningApp, ShowMainWindowTriesEveryStepWhateverFailed) {
  for (const char* failing : {"main: show", "main: unminimize", "main: focus"}) {
    SCOPED_TRACE(failing);
    shell.log.calls.clear();
    shell.log.failing = {failing};
    show_main_window(*app);
    EXPECT_THAT(shell.log.calls, ElementsAre("main: show", "main: unminimize", "main: focus"));
  }
  shell.log.calls.clear();
  shell.log.failing = {"main: show", "main: unminimize", "main: focus"};
  show_main_window(*app);
  EXPECT_EQ(shell.log.calls.size(), 3U);
}

TEST(ShowMainWindow, WithoutAMainWindowDoesNothing) {
  FakeShell shell;
  AppContext context;
  context.windows = {window_labelled("focus-overlay")};
  ASSERT_EQ(run(shell, context), 0);
  shell.log.calls.clear();

  show_main_window(*shell.app());
  // With only an overlay window, neither showing nor reopening touches it.
  shell.app()->reopen();

  EXPECT_THAT(shell.log.calls, IsEmpty());
}

TEST_F(RunningApp, EveryCloseRequestIsPreventedAndHidesThatWindow) {
  for (const char* label : {"main", "lock-overlay", "focus-overlay"}) {
    SCOPED_TRACE(label);
    shell.log.calls.clear();
    WindowEvent event = app->request_close(label);
    EXPECT_TRUE(event.close_prevented);
    EXPECT_THAT(shell.log.calls, ElementsAre(std::string{label} + ": hide"));
    EXPECT_FALSE(app->window(label)->visible());
  }
  EXPECT_FALSE(app->window("main")->visible());
}

TEST_F(RunningApp, ACloseRequestStaysPreventedWhenHidingFails) {
  shell.log.failing = {"focus-overlay: hide"};
  WindowEvent event = app->request_close("focus-overlay");
  EXPECT_TRUE(event.close_prevented);
  // A failed hide leaves the window visible, yet the close is still reported as prevented.
  EXPECT_TRUE(app->window("focus-overlay")->visible());
}

TEST_F(RunningApp, ReopenBringsBackTheHiddenMainWindowOnly) {
  (void)app->request_close("main");
  (void)app->request_close("lock-overlay");
  shell.log.calls.clear();

  app->reopen();

  EXPECT_THAT(shell.log.calls, ElementsAre("main: show", "main: unminimize", "main: focus"));
  EXPECT_TRUE(app->window("main")->visible());
  // The hidden lock overlay stays hidden; only the main window comes back.
  EXPECT_FALSE(app->window("lock-overlay")->visible());
}

TEST(RunEvents, ReadyAndReopenBothShowTheMainWindow) {
  // A fresh shell for each event keeps the two cases independent.
  for (RunEvent event : {RunEvent::ready, RunEvent::reopen}) {
    FakeShell shell;
    AppContext context;
    context.windows = {main_window_description()};
    ASSERT_EQ(run(shell, context), 0);
    shell.log.calls.clear();
    handle_run_event(*shell.app(), event);
    EXPECT_THAT(shell.log.calls, ElementsAre("main: show", "main: unminimize", "main: focus"));
  }
}

}  // namespace
}  // namespace kova::host
