/*
 * Checks run, which registers the shell parts, builds the shell, runs its loop and shows the main
 * window once ready. It also checks the fixed description of the main window and the application
 * identity. FakeShell records every call, so order is read from its log. A failed build throws
 * StartupError and leaves no app.
 */
#include "host/start_up.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app_config.hpp"
#include "tests/fake_shell.hpp"

namespace kova::host {
namespace {

using ::testing::ElementsAre;
using testing::FakeShell;
using ::testing::HasSubstr;

// The Kova identity with only the main window, shared by the run tests.
AppContext main_window_only() {
  AppContext context;
  context.identity = kova_identity();
  context.windows = {main_window_description()};
  return context;
}

TEST(StartUp, RegistersItsPartsInOrderBuildsThenShowsTheMainWindowWhenReady) {
  FakeShell shell;
  // The caller's registrations land between the url opener and the window event handler.
  const auto register_parts = [](Shell& builder) {
    builder.set_invoke_handler(
        [](AppHandle&, const InvokeRequest&, std::shared_ptr<InvokeReply>) {});
    // The tray's place in the log shows that the setup step runs after window creation and before
    // the main window is shown.
    builder.set_setup_step([](AppHandle& app) -> Outcome { return app.create_tray({}); });
    builder.set_menu_event_handler([](AppHandle&, std::string_view) {});
  };
  EXPECT_EQ(run(shell, main_window_only(), register_parts), 0);
  // The windows exist before the setup step runs, and the setup step runs before ready.
  EXPECT_THAT(shell.log.calls,
              ElementsAre("shell: add_notifications", "shell: add_url_opener",
                          "shell: set_invoke_handler", "shell: set_setup_step",
                          "shell: set_menu_event_handler", "shell: set_window_event_handler",
                          "shell: build", "app: run", "app: create_window main", "app: create_tray",
                          "main: show", "main: unminimize", "main: focus"));
}

TEST(StartUp, RunReturnsTheExitCodeTheLoopWasEndedWith) {
  FakeShell shell;
  // The setup step is set on the fake directly. The posted exit request runs once the loop runs,
  // and its code 3 becomes run's result.
  shell.setup_step = [](AppHandle& app) {
    app.post_to_main_thread([](AppHandle& later) { later.request_exit(3); });
    return Outcome::success();
  };
  EXPECT_EQ(run(shell, main_window_only()), 3);
}

TEST(StartUp, AFailedBuildStopsWithTheReasonAndRunsNothing) {
  FakeShell shell;
  shell.log.failing = {"shell: build"};
  try {
    (void)run(shell, main_window_only());
    // run has to throw, so reaching FAIL means the build failure was not raised.
    FAIL() << "run() went on after the build failed";
  } catch (const StartupError& error) {
    EXPECT_THAT(error.what(), HasSubstr("failed to build the application: shell: build failed"));
  }
  // The build was the last call, and no app exists, so nothing ran after it.
  EXPECT_EQ(shell.log.calls.back(), "shell: build");
  EXPECT_EQ(shell.app(), nullptr);
}

TEST(AppConfig, MainWindowIsTheOneConfiguredWindow) {
  const WindowDescription main = main_window_description();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.content, "index.html");
  EXPECT_EQ(main.title, "Kova");
  EXPECT_EQ(main.size, (Size{1180, 820}));
  EXPECT_EQ(main.min_size, (Size{960, 680}));
  EXPECT_TRUE(main.centred && main.resizable && main.decorations && main.visible && main.focused);
  EXPECT_FALSE(main.fullscreen || main.always_on_top);
  // The alpha of 255 makes the background opaque.
  EXPECT_EQ(main.background, (Colour{244, 248, 247, 255}));

  const AppIdentity identity = kova_identity();
  EXPECT_EQ(identity.product_name, "Kova");
  EXPECT_EQ(identity.version, "0.1.0");
  EXPECT_EQ(identity.identifier, "com.kova.desktop");
}

}  // namespace
}  // namespace kova::host
