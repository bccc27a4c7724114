#include "host/lock_covers.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "tests/desktop_test_app.hpp"

namespace kova::host {
namespace {

using testing::DesktopTestApp;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const Monitor kLeft{0, 0, 960, 1080};
const Monitor kRight{960, 0, 960, 540};
const Monitor kLowerRight{960, 540, 960, 540};

// The covers on screen, by label, with the monitor each covers.
std::map<std::string, std::string> shown_covers(DesktopTestApp& host) {
  std::map<std::string, std::string> shown;
  for (int index = 1;; ++index) {
    const std::string label = "lock-cover-" + std::to_string(index);
    testing::FakeWindow* cover = host.app->window(label);
    if (cover == nullptr) {
      return shown;
    }
    if (cover->visible()) {
      shown[label] = cover->monitor() ? testing::describe(*cover->monitor()) : "nowhere";
    }
  }
}

TEST(LockCovers, CoverEveryOtherMonitorAndTheLockAnswerIsUnchanged) {
  DesktopTestApp host;
  host.app->set_monitors({kLeft, kRight});
  EXPECT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
  // The lock overlay opens on the current (first) monitor, the cover goes on the other, and the
  // lock overlay is brought back in front with the keyboard focus.
  EXPECT_THAT(
      host.shell.log.calls,
      ElementsAre("app: create_window lock-overlay", "lock-overlay: focus",
                  "app: create_cover lock-cover-1 on 960x540+960+0", "lock-overlay: focus"));
  const WindowDescription& cover = host.app->window("lock-cover-1")->description();
  EXPECT_EQ(cover.title, "Kova Sleep Protection");
  EXPECT_TRUE(cover.fullscreen && cover.always_on_top && !cover.decorations && !cover.focused);
}

TEST(LockCovers, FollowTheMonitorsWhileTheLockOverlayShows) {
  DesktopTestApp host;
  host.app->set_monitors({kLeft, kRight});
  ASSERT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
  struct Step {
    std::vector<Monitor> monitors;
    std::map<std::string, std::string> covers;
  };
  for (const Step& step : {
           Step{{kLeft, kRight, kLowerRight},
                {{"lock-cover-1", "960x540+960+0"}, {"lock-cover-2", "960x540+960+540"}}},
           Step{{kLeft, kLowerRight}, {{"lock-cover-1", "960x540+960+540"}}},
           // Mirrored monitors share the lock overlay.
           Step{{kLeft, kLeft}, {}},
           Step{{kLeft, kRight}, {{"lock-cover-1", "960x540+960+0"}}},
           Step{{kLeft}, {}},
       }) {
    host.app->set_monitors(step.monitors);
    EXPECT_EQ(shown_covers(host), step.covers) << step.monitors.size() << " monitors";
  }
  // Covers are reused, never multiplied.
  EXPECT_EQ(host.app->window("lock-cover-3"), nullptr);
}

TEST(LockCovers, ReleaseHidesEveryCoverAndTheNextLockBringsThemBack) {
  DesktopTestApp host;
  host.app->set_monitors({kLeft, kRight, kLowerRight});
  ASSERT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
  ASSERT_EQ(shown_covers(host).size(), 2U);

  // "Release for now" closes the lock overlay's own window from its page.
  EXPECT_EQ(host.invoke("window.close", {}, "lock-overlay")->resolved, nullptr);
  EXPECT_FALSE(host.app->window("lock-overlay")->visible());
  EXPECT_THAT(shown_covers(host), IsEmpty());
  // Monitors changing while released cover nothing.
  host.app->set_monitors({kLeft, kRight});
  EXPECT_THAT(shown_covers(host), IsEmpty());

  host.shell.log.calls.clear();
  EXPECT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
  EXPECT_THAT(host.shell.log.calls,
              ElementsAre("lock-overlay: show", "lock-overlay: fullscreen", "lock-overlay: focus",
                          "lock-cover-1: move to 960x540+960+0", "lock-cover-1: show",
                          "lock-overlay: focus"));

  // The window manager's close on the lock overlay releases the covers the same way.
  host.app->request_close("lock-overlay");
  EXPECT_THAT(shown_covers(host), IsEmpty());
}

TEST(LockCovers, TheLockOverlaysOwnMonitorIsNeverCovered) {
  DesktopTestApp host;
  host.app->set_monitors({kLeft, kRight});
  ASSERT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
  host.app->window("lock-overlay")->place_on(kRight);
  host.app->set_monitors({kLeft, kRight});
  EXPECT_EQ(shown_covers(host),
            (std::map<std::string, std::string>{{"lock-cover-1", "960x1080+0+0"}}));
  // Where the lock overlay is cannot be told: no cover at all rather than one on top of it.
  host.app->window("lock-overlay")->place_on(std::nullopt);
  host.app->set_monitors({kLeft, kRight});
  EXPECT_THAT(shown_covers(host), IsEmpty());
}

TEST(LockCovers, FailuresLeaveTheLockAnswerAsItWas) {
  struct Case {
    const char* failing;
    bool answered;
  };
  for (const Case& c : {
           Case{"app: create_cover lock-cover-1 on 960x540+960+0", true},
           Case{"lock-overlay: focus", false},
       }) {
    DesktopTestApp host;
    host.app->set_monitors({kLeft, kRight});
    host.shell.log.failing = {c.failing};
    auto reply = host.invoke("show_lock_overlay");
    EXPECT_EQ(reply->resolved.has_value(), c.answered) << c.failing;
    EXPECT_EQ(reply->rejected.has_value(), !c.answered) << c.failing;
    EXPECT_THAT(shown_covers(host), IsEmpty()) << c.failing;
  }
}

TEST(LockCovers, ATouchOnACoverGoesToTheLockOverlayAndTheFocusOverlayGetsNone) {
  DesktopTestApp host;
  host.app->set_monitors({kLeft, kRight});
  ASSERT_EQ(host.invoke("show_focus_overlay")->resolved, nullptr);
  EXPECT_EQ(host.app->window("lock-cover-1"), nullptr);
  ASSERT_EQ(host.invoke("show_lock_overlay")->resolved, nullptr);
  host.shell.log.calls.clear();
  host.app->touch("lock-cover-1");
  host.app->touch("main");
  EXPECT_THAT(host.shell.log.calls, ElementsAre("lock-overlay: focus"));
}

}  // namespace
}  // namespace kova::host
