/*
 * Checks the dashboard snapshot generator both over HTTP and by calling dashboardSnapshot,
 * garminDay, parseDate and parseMissingSources directly. A snapshot is built from a user id and a
 * date, and the HTTP test shows that repeated requests for the same pair match. A FixedSources map
 * from a date to MissingSources forces which sources are absent on that date, overriding the gaps
 * chosen by chance. Tests sweep 120 days or 60 users to show that every missing-source case and
 * every panel cap and fallback really occurs, and that the generated fields keep their shapes.
 */
#include "dashboard.h"

#include <gtest/gtest.h>

#include "test_server.h"

namespace kova::testing {
namespace {

// The same user and day give an identical body, and a different user gives a different one. An
// impossible date, 2026-02-30, gets 400, and a request without a token gets 401.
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

// Sweeps 120 days for one user. Each source must be missing on at least one day, and the four gap
// counts together must stay below 240, meaning fewer than two gaps per day on average.
TEST(Dashboard, AMonthOfDaysShowsEverySourceMissingSometimes) {
  const auto start = *parseDate("2026-01-01");
  int noScreenTime = 0, noCalendar = 0, noStrava = 0, emptyGarmin = 0, dateOnlyDays = 0;
  for (int offset = 0; offset < 120; ++offset) {
    const auto snapshot = dashboardSnapshot("user-a", start + std::chrono::days(offset));
    noScreenTime += snapshot["screentime"].is_null();
    noCalendar += snapshot["calendar"].is_null();
    noStrava += snapshot["strava"].is_null();
    // When present, daily_data holds seven days ending on the snapshot date. A last entry with
    // only its date key marks a day the watch was not worn.
    const auto& daily = snapshot["garmin"]["daily_data"];
    emptyGarmin += daily.empty();
    if (!daily.empty()) {
      EXPECT_EQ(daily.size(), 7u);
      EXPECT_EQ(daily.back()["date"], snapshot["date"]);
      dateOnlyDays += daily.back().size() == 1;
    }
    if (!snapshot["calendar"].is_null()) {
      const auto& today = snapshot["calendar"]["today"];
      // event_count must equal the number of events listed, and every event start must parse as a
      // UTC time.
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

// For 60 users, fixing "none" as missing on a day guarantees a full watch record with totalSteps.
// Where chance already gave a full record, the fixed one must equal it, so the fix fills gaps
// without changing data.
TEST(Dashboard, ADateFixedToLackNothingHasItsWatchRecord) {
  const auto day = *parseDate("2026-03-02");
  const FixedSources fixed = {{day, *parseMissingSources("none")}};
  int unwornByChance = 0;
  for (int user = 0; user < 60; ++user) {
    const auto id = "user-" + std::to_string(user);
    const auto byChance = garminDay(id, day);
    // A single-key record from garminDay means the watch was left off by chance. The final check
    // needs at least one such user so the override is shown to change something.
    unwornByChance += byChance.size() == 1 ? 1 : 0;
    const auto own = dashboardSnapshot(id, day, fixed)["garmin"]["daily_data"].back();
    ASSERT_TRUE(own.contains("totalSteps")) << id;
    if (byChance.size() > 1) {
      EXPECT_EQ(own, byChance) << id;
    }
  }
  EXPECT_GT(unwornByChance, 0) << "no user here left the watch off by chance; pick more users";
}

TEST(Dashboard, FixedMissingSourcesOverrideChanceForTheirDateOnly) {
  const auto day = *parseDate("2026-03-02");
  const FixedSources fixed = {{day, *parseMissingSources("watch,strava")}};
  const auto snapshot = dashboardSnapshot("user-a", day, fixed);
  const auto& daily = snapshot["garmin"]["daily_data"];
  ASSERT_EQ(daily.size(), 7u);
  // With "watch,strava" fixed, the seven Garmin days remain but the last holds only its date,
  // Strava is null, and calendar and screen time stay present.
  EXPECT_EQ(daily.back(), (nlohmann::json{{"date", "2026-03-02"}}));
  EXPECT_TRUE(snapshot["strava"].is_null());
  EXPECT_FALSE(snapshot["calendar"].is_null());
  EXPECT_FALSE(snapshot["screentime"].is_null());
  // Fixing "garmin" empties daily_data entirely, unlike "watch", which keeps the week.
  EXPECT_TRUE(dashboardSnapshot("user-a", day,
                                {{day, *parseMissingSources("garmin")}})["garmin"]["daily_data"]
                  .empty());

  // The parser refuses an empty string, a trailing or leading comma, an unknown source name and a
  // semicolon separator. It accepts "none" and the full comma-separated list.
  for (const auto* refused : {"", "garmin,", "weather", "garmin;strava", ",watch"}) {
    EXPECT_FALSE(parseMissingSources(refused)) << refused;
  }
  EXPECT_TRUE(parseMissingSources("none"));
  EXPECT_TRUE(parseMissingSources("garmin,watch,screentime,calendar,strava"));
}

// Nothing is missing on any of the 120 days for user-b, so every panel is present and its extremes
// can be counted. Rides lack running cadence. There are four personal records, with the first
// three ascending and the last above 10000. The calendar always shows ten next days, some holding
// more than eight events. Screen-time apps are sorted by minutes, largest first.
TEST(Dashboard, OverManyDaysEveryPanelCapAndFallbackIsReached) {
  const auto start = *parseDate("2026-01-01");
  int packedDays = 0, rides = 0, ytdRuns = 0, allTimeRuns = 0, ytdRides = 0, noTotals = 0;
  for (int offset = 0; offset < 120; ++offset) {
    const auto day = start + std::chrono::days(offset);
    const auto snapshot = dashboardSnapshot("user-b", day, {{day, MissingSources{}}});
    const auto& garmin = snapshot["garmin"];
    for (const auto& activity : garmin["recent_activities"]) {
      const bool ride = activity["type"] == "cycling";
      rides += ride;
      EXPECT_EQ(activity.contains("averageRunningCadenceInStepsPerMinute"), !ride);
    }
    const auto& records = garmin["profile"]["personalRecords"];
    ASSERT_EQ(records.size(), 4u);
    EXPECT_LT(records[0]["value"], records[1]["value"]);
    EXPECT_LT(records[1]["value"], records[2]["value"]);
    EXPECT_GT(records[3]["value"].get<double>(), 10000.0);

    const auto& calendar = snapshot["calendar"];
    EXPECT_EQ(calendar["next_days"].size(), 10u);
    for (const auto& calendarDay : calendar["next_days"]) {
      packedDays += calendarDay["events"].size() > 8;
      EXPECT_EQ(calendarDay["event_count"], calendarDay["events"].size());
    }

    const auto& apps = snapshot["screentime"]["today_apps"];
    for (std::size_t i = 1; i < apps.size(); ++i)
      EXPECT_GE(apps[i - 1]["minutes"], apps[i]["minutes"]);

    const auto& stats = snapshot["strava"]["stats"];
    // Strava stats fall into four branches: no totals at all, year-to-date runs, otherwise
    // all-time runs, otherwise ride totals only. Year-to-date runs must be more common than the
    // all-time fallback, and every branch must be reached.
    if (stats.is_null() ||
        (stats["all_run_totals"].is_null() && stats["ytd_ride_totals"].is_null())) {
      ++noTotals;
    } else if (stats["ytd_run_totals"]["count"] > 0) {
      ++ytdRuns;
    } else if (!stats["all_run_totals"].is_null()) {
      ++allTimeRuns;
    } else {
      ++ytdRides;
    }
  }
  EXPECT_GT(packedDays, 0);
  EXPECT_GT(rides, 0);
  EXPECT_GT(ytdRuns, allTimeRuns);
  EXPECT_GT(allTimeRuns, 0);
  EXPECT_GT(ytdRides, 0);
  EXPECT_GT(noTotals, 0);
}

}  // namespace
}  // namespace kova::testing
