#include "dashboard.h"

#include <gtest/gtest.h>

#include "test_server.h"

namespace kova::testing {
namespace {

TEST(Dashboard, TheSnapshotIsTheSameForAUserAndDayAndDiffersBetweenUsers) {
  RunningStandin standin;
  const auto ana = standin.signUp("ana@example.com");
  const auto ben = standin.signUp("ben@example.com");
  const auto first = standin.call("GET", "/api/dashboard?date=2026-03-02", std::nullopt, ana);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body["date"], "2026-03-02");
  EXPECT_EQ(standin.call("GET", "/api/dashboard?date=2026-03-02", std::nullopt, ana).body,
            first.body);
  EXPECT_NE(standin.call("GET", "/api/dashboard?date=2026-03-02", std::nullopt, ben).body,
            first.body);
  EXPECT_EQ(standin.call("GET", "/api/dashboard?date=2026-02-30", std::nullopt, ana).status, 400);
  EXPECT_EQ(standin.call("GET", "/api/dashboard?date=2026-03-02").status, 401);
}

TEST(Dashboard, AMonthOfDaysShowsEverySourceMissingSometimes) {
  const auto start = *parseDate("2026-01-01");
  int noScreenTime = 0, noCalendar = 0, noStrava = 0, emptyGarmin = 0, dateOnlyDays = 0;
  for (int offset = 0; offset < 120; ++offset) {
    const auto snapshot = dashboardSnapshot("user-a", start + std::chrono::days(offset));
    noScreenTime += snapshot["screentime"].is_null();
    noCalendar += snapshot["calendar"].is_null();
    noStrava += snapshot["strava"].is_null();
    const auto& daily = snapshot["garmin"]["daily_data"];
    emptyGarmin += daily.empty();
    if (!daily.empty()) {
      EXPECT_EQ(daily.size(), 7u);
      EXPECT_EQ(daily.back()["date"], snapshot["date"]);
      dateOnlyDays += daily.back().size() == 1;
    }
    if (!snapshot["calendar"].is_null()) {
      const auto& today = snapshot["calendar"]["today"];
      EXPECT_EQ(today["event_count"], today["events"].size());
      for (const auto& event : today["events"]) {
        EXPECT_TRUE(parseUtc(event["start"].get<std::string>()));
      }
    }
    if (!snapshot["strava"].is_null()) {
      for (const auto& activity : snapshot["strava"]["recent_activities"]) {
        EXPECT_TRUE(parseUtc(activity["start_date"].get<std::string>()));
        EXPECT_GE(activity["distance_m"].get<double>(), 0);
      }
    }
  }
  EXPECT_GT(noScreenTime, 0);
  EXPECT_GT(noCalendar, 0);
  EXPECT_GT(noStrava, 0);
  EXPECT_GT(emptyGarmin, 0);
  EXPECT_GT(dateOnlyDays, 0);
  EXPECT_LT(noScreenTime + noCalendar + noStrava + emptyGarmin, 120 * 2);
}

}  // namespace
}  // namespace kova::testing
