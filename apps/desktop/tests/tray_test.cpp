/*
 * Tests for the desktop tray. Each case registers the desktop features on a FakeShell and runs
 * start-up through run. It then reads the tray the fake app was given, or the calls the fake
 * recorded in shell.log. The menu tests need a finished start-up before the tray menu exists, so a
 * fixture does that and clears the log first.
 */
#include "host/tray.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app_config.hpp"
#include "host/desktop_features.hpp"
#include "host/start_up.hpp"
#include "tests/fake_shell.hpp"

namespace kova::host {
namespace {

using ::testing::ElementsAre;
using testing::FakeShell;
using ::testing::IsEmpty;

// Builds a context that holds only the main window description and the given window icons, which
// are the inputs these tray tests vary.
AppContext context_with_icons(std::vector<std::string> icons) {
  AppContext context;
  context.windows = {main_window_description()};
  context.window_icons = std::move(icons);
  return context;
}

TEST(Tray, IsBuiltWhenReadyWithTheMenuAndTheLargestIcon) {
  FakeShell shell;
  AppContext context = context_with_icons({"png-32", "png-128-larger"});
  register_desktop_features(shell, context);
  // run returns 0 when start-up finishes; the tray is read only after that.
  ASSERT_EQ(run(shell, context), 0);
  ASSERT_TRUE(shell.app()->tray().has_value());
  const TrayDescription& tray = *shell.app()->tray();
  EXPECT_EQ(tray.tooltip, "Kova");
  // Of the two icons offered, the tray is expected to carry "png-128-larger" rather than the first
  // one in the list.
  EXPECT_EQ(tray.icon_png, "png-128-larger");
  ASSERT_EQ(tray.menu.size(), 2U);
  EXPECT_EQ(tray.menu[0].id, "show");
  EXPECT_EQ(tray.menu[0].text, "Show Kova");
  EXPECT_EQ(tray.menu[1].id, "quit");
  EXPECT_EQ(tray.menu[1].text, "Quit Kova");
}

TEST(Tray, StartUpStopsWithoutAnIconOrWhenTheTrayFails) {
  // Covers two failing start-ups: one with no icons at all, and one with an icon but the "app:
  // create_tray" call set to fail. Each must return 1 and leave no tray.
  for (const auto& [icons, failing] :
       {std::pair{std::vector<std::string>{}, std::string{}},
        std::pair{std::vector<std::string>{"png"}, std::string{"app: create_tray"}}}) {
    FakeShell shell;
    shell.log.failing = {failing};
    AppContext context = context_with_icons(icons);
    register_desktop_features(shell, context);
    EXPECT_EQ(run(shell, context), 1);
    EXPECT_FALSE(shell.app()->tray().has_value());
  }
}

// The host running with its tray, the log cleared after start-up.
class MenuEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    AppContext context = context_with_icons({"png"});
    register_desktop_features(shell, context);
    ASSERT_EQ(run(shell, context), 0);
    // Clearing the log here leaves only the calls that each test itself causes.
    shell.log.calls.clear();
  }

  FakeShell shell;
};

TEST_F(MenuEvents, ShowBringsTheMainWindowBackAndQuitEndsWithZero) {
  // Closing the main window only hides it, so clicking "show" afterwards is expected to show,
  // unminimize and focus it, in that order.
  shell.app()->request_close("main");
  shell.app()->click_menu_item("show");
  EXPECT_THAT(shell.log.calls,
              ElementsAre("main: hide", "main: show", "main: unminimize", "main: focus"));

  shell.log.calls.clear();
  shell.app()->click_menu_item("quit");
  EXPECT_THAT(shell.log.calls, ElementsAre("app: exit 0"));
}

TEST_F(MenuEvents, OtherIdsDoNothing) {
  // Ids are matched exactly, so case variants, an empty id and unknown ids must log no call at
  // all.
  for (const char* id : {"", "Show", "QUIT", "hide", "services"}) {
    shell.app()->click_menu_item(id);
  }
  EXPECT_THAT(shell.log.calls, IsEmpty());
}

}  // namespace
}  // namespace kova::host
