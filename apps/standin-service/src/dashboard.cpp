/*
 * Builds a made-up dashboard for one user and day from SeededNumbers streams keyed by user id,
 * date and a topic string, so each section draws separately from the others. dashboardSnapshot
 * first decides which sources the day lacks, from the fixed table or by a seeded draw. The Garmin,
 * Screen Time, calendar and Strava builders then each return their part, or null or an empty
 * record for a missing source. One per-day activity generator feeds both the Garmin and Strava
 * parts, so they report the same workouts.
 */
#include "dashboard.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "seeded_numbers.h"
#include "time_text.h"

namespace kova {

namespace {

using nlohmann::json;
using std::chrono::days;
using std::chrono::sys_days;

// The topic keeps, for example, a day's activity and screen-time draws independent of each other.
std::string daySeed(const std::string& userId, sys_days day, std::string_view topic) {
  return userId + "|" + formatDate(day) + "|" + std::string(topic);
}

std::string clockText(int minutes) { return formatLocalTime(minutes); }

// Hours and zero-padded minutes: 125 gives "2h 05m" and 60 gives "1h 00m".
std::string durationText(int minutes) {
  std::ostringstream out;
  out << minutes / 60 << "h " << (minutes % 60 < 10 ? "0" : "") << minutes % 60 << "m";
  return out.str();
}

// Offsets minutes from the day's UTC midnight; 480 gives 08:00 UTC on that date.
std::string utcAt(sys_days day, int minutes) {
  return formatUtc(TimePoint(day) + std::chrono::minutes(minutes));
}

// Which sources a day lacks, decided once per user and day unless fixed for the date.
MissingSources missingOn(const std::string& userId, sys_days day, const FixedSources& fixed) {
  // A fixed entry wins outright with no draw. The draws below never set watch, so only a fixed
  // entry can mark the watch as missing.
  if (const auto found = fixed.find(day); found != fixed.end()) return found->second;
  SeededNumbers numbers(daySeed(userId, day, "sources"));
  MissingSources missing;
  missing.garmin = numbers.chance(8);
  missing.screentime = numbers.chance(15);
  missing.calendar = numbers.chance(15);
  missing.strava = numbers.chance(20);
  return missing;
}

json activityOn(const std::string& userId, sys_days day) {
  // Seeded by user and date alone, so garminSnapshot and strava see the same activity for the same
  // day.
  SeededNumbers numbers(daySeed(userId, day, "activity"));
  if (!numbers.chance(45)) return nullptr;
  const bool run = numbers.chance(65);
  // Runs cover 4 to 14 km at 4.8 to 6.2 min/km and rides 15 to 55 km at 1.8 to 2.6 min/km. A 10 km
  // run at 5.0 gives 50 minutes.
  const double km = run ? numbers.between(4.0, 14.0, 2) : numbers.between(15.0, 55.0, 2);
  const double minutes =
      run ? km * numbers.between(4.8, 6.2, 2) : km * numbers.between(1.8, 2.6, 2);
  // Start minute between 06:00 and 19:00; a run starting before 720 (noon) is named Morning,
  // otherwise Evening.
  const int start = numbers.between(6 * 60, 19 * 60);
  json activity = {{"name", run ? (start < 720 ? "Morning Run" : "Evening Run") : "Afternoon Ride"},
                   {"type", run ? "running" : "cycling"},
                   {"date", formatDate(day) + " " + clockText(start) + ":00"},
                   {"distance_km", km},
                   {"duration_min", std::round(minutes * 10) / 10},
                   {"averageHR", numbers.between(128, 158)},
                   {"maxHR", numbers.between(165, 188)},
                   {"vO2MaxValue", numbers.between(44, 52)},
                   {"aerobicTrainingEffect", numbers.between(2.0, 4.6, 1)},
                   {"anaerobicTrainingEffect", numbers.between(0.0, 2.5, 1)},
                   {"calories", numbers.between(280, 980)},
                   {"elevationGain", numbers.between(10, run ? 180 : 620)}};
  // A ride has no running cadence: the member is left out rather than sent as 0.
  if (run) activity["averageRunningCadenceInStepsPerMinute"] = numbers.between(158, 180);
  return activity;
}

// `fixed`: the day's missing sources were named for it, so its own watch record is complete unless
// the watch is among them.
json garminSnapshot(const std::string& userId, sys_days day, const MissingSources& missing,
                    bool fixed) {
  // A missing Garmin source gives empty arrays and an empty profile rather than null, unlike the
  // other sources.
  if (missing.garmin) {
    return {{"daily_data", json::array()},
            {"recent_activities", json::array()},
            {"profile", json::object()}};
  }
  json daily = json::array();
  // Seven day records, oldest first, ending with the requested day.
  for (int back = 6; back >= 0; --back) daily.push_back(garminDay(userId, day - days(back)));
  // A missing watch leaves today's record with only its date. Otherwise, on a fixed date, today is
  // rebuilt as worn, so the seeded not-worn draw cannot blank it.
  if (missing.watch) {
    daily.back() = {{"date", formatDate(day)}};
  } else if (fixed) {
    daily.back() = garminDay(userId, day, Wear::worn);
  }
  json activities = json::array();
  // Newest first over the last 14 days, skipping days without an activity.
  for (int back = 0; back < 14; ++back) {
    auto activity = activityOn(userId, day - days(back));
    if (!activity.is_null()) activities.push_back(std::move(activity));
  }
  // One seed per user, so age, records and goals stay the same from day to day.
  SeededNumbers numbers(userId + "|profile");
  const int age = numbers.between(26, 48);
  // The steps goal reads today's record and falls back to 0 when that record holds only its date.
  const int steps = daily.back().value("totalSteps", 0);
  return {{"daily_data", daily},
          {"recent_activities", activities},
          {"profile",
           {{"chronologicalAge", age},
            {"fitnessAge", age - numbers.between(0, 6)},
            {"vo2Max", numbers.between(44, 53)},
            {"trainingStatusLabel", "Productive"},
            {"trainingLoadLabel", "Optimal"},
            {"racePredictions",
             {{"time5K", "23:48"},
              {"time10K", "49:52"},
              {"timeHalfMarathon", "1:51:05"},
              {"timeMarathon", "3:58:40"}}},
            {"weightKg", numbers.between(58.0, 86.0, 1)},
            {"bodyFatPct", numbers.between(14.0, 26.0, 1)},
            {"bmi", numbers.between(20.5, 25.5, 1)},
            {"activeGoals",
             {{{"type", "steps"}, {"target", 10000}, {"current", steps}},
              {{"type", "weekly_runs"}, {"target", 3}, {"current", numbers.between(0, 3)}}}},
            // In the order the watch reports them: 1K, 1 mile, 5K (seconds), longest run (metres).
            {"personalRecords",
             {{{"type", "fastest_1k"}, {"value", numbers.between(210, 290)}},
              {{"type", "fastest_mile"}, {"value", numbers.between(350, 480)}},
              {{"type", "fastest_5k"}, {"value", numbers.between(1320, 1620)}},
              {{"type", "longest_run"}, {"value", numbers.between(15000.0, 30000.0, 1)}}}},
            {"hydrationMl", numbers.between(900, 2600)},
            {"hydrationGoalMl", 2500}}}};
}

json appUsage(const std::string& name, const std::string& category, int minutes) {
  return {{"name", name},
          {"category", category},
          {"minutes", minutes},
          {"formatted", durationText(minutes)}};
}

// Most used first, as the Screen Time source lists them.
json byMinutes(json apps) {
  // stable_sort keeps table order among equal minutes.
  std::stable_sort(apps.begin(), apps.end(),
                   [](const json& a, const json& b) { return a["minutes"] > b["minutes"]; });
  return apps;
}

json screenTime(const std::string& userId, sys_days day, const MissingSources& missing) {
  if (missing.screentime) return nullptr;
  // Categories as the Screen Time source writes them; the last one is outside the colour table.
  static const std::array<std::pair<const char*, const char*>, 8> apps = {{
      {"Safari", "navegador"},
      {"Slack", "mensajeria"},
      {"YouTube", "entretenimiento"},
      {"Instagram", "redes sociales"},
      {"Visual Studio Code", "desarrollo"},
      {"Mail", "comunicacion"},
      {"Notion", "productividad"},
      {"Chess", "juegos"},
  }};
  json daily = json::array();
  int todayMinutes = 0;
  for (int back = 6; back >= 0; --back) {
    // Each date has its own seed, so a date's total is the same whichever later day includes it.
    SeededNumbers numbers(daySeed(userId, day - days(back), "screen"));
    const int minutes = numbers.between(140, 460);
    daily.push_back({{"date", formatDate(day - days(back))}, {"minutes", minutes}});
    if (back == 0) todayMinutes = minutes;
  }
  // App shares and night usage use one further per-day seed, separate from the daily totals.
  SeededNumbers numbers(daySeed(userId, day, "apps"));
  json top = json::array();
  json today = json::array();
  int left = todayMinutes;
  for (std::size_t i = 0; i < apps.size(); ++i) {
    // Each app takes 25 to 45 percent of what is left, and the last takes the whole remainder, so
    // the shares sum exactly to today's total. From 300 minutes at 40 percent, Safari gets 120 and
    // 180 remain.
    const int share = i + 1 == apps.size() ? left : left * numbers.between(25, 45) / 100;
    left -= share;
    today.push_back(appUsage(apps[i].first, apps[i].second, share));
    // The top list scales each share by six and adds 10 to 90, so 120 today becomes 730 to 810
    // there.
    top.push_back(appUsage(apps[i].first, apps[i].second, share * 6 + numbers.between(10, 90)));
  }
  return {{"daily", daily},
          {"top_apps", byMinutes(top)},
          {"today_apps", byMinutes(today)},
          {"total_today_min", todayMinutes},
          {"night_usage_min", numbers.between(0, 75)}};
}

json calendarDay(const std::string& userId, sys_days day) {
  SeededNumbers numbers(daySeed(userId, day, "calendar"));
  // c_encoding numbers Sunday 0 to Saturday 6; the same value indexes names below.
  const auto weekday = std::chrono::weekday(day).c_encoding();
  const bool weekend = weekday == 0 || weekday == 6;
  static const std::array<std::pair<const char*, const char*>, 6> titles = {{
      {"Team stand-up", "meeting"},
      {"1:1 with Sam", "one_on_one"},
      {"Focus block", "focus"},
      {"Design review", "meeting"},
      {"Dentist", "event"},
      {"Planning", "meeting"},
  }};
  json events = json::array();
  json freeSlots = json::array();
  // Events are laid out one after another from 08:00 on a moving cursor, so they never overlap.
  int cursor = 8 * 60;
  int busy = 0;
  // Now and then a weekday is packed with short meetings, more than the day box lists.
  const bool packed = !weekend && numbers.chance(15);
  // Packed weekdays draw 9 to 11 events, weekends 0 to 1 and other weekdays 1 to 6. The loop also
  // stops once the cursor reaches lastStart, so fewer may appear.
  const int count = packed    ? numbers.between(9, 11)
                    : weekend ? numbers.between(0, 1)
                              : numbers.between(1, 6);
  const int lastStart = packed ? 19 * 60 : 17 * 60;
  for (int i = 0; i < count && cursor < lastStart; ++i) {
    // The gap before an event is 0 to 60 minutes in quarter hours, or 0 to 15 when packed.
    const int start = cursor + numbers.between(0, packed ? 1 : 4) * 15;
    // Unpacked lengths are between(1, 4) * 15 + 15, giving 30 to 75 minutes.
    const int length = packed ? 30 : numbers.between(1, 4) * 15 + 15;
    // Only gaps of 30 minutes or more become free slots. With the cursor at 09:00 and a start at
    // 09:30, the slot 09:00 to 09:30 is recorded.
    if (start > cursor + 29) {
      freeSlots.push_back({{"start", utcAt(day, cursor)},
                           {"end", utcAt(day, start)},
                           {"start_time", clockText(cursor)},
                           {"end_time", clockText(start)},
                           {"duration_min", start - cursor}});
    }
    const auto& [title, kind] = titles[numbers.between(0, static_cast<int>(titles.size()) - 1)];
    // Focus blocks always get one attendee and one-on-ones two. Other kinds draw 2 to 9, so the
    // rest of the day's draws depend on which titles were picked.
    events.push_back(
        {{"id", formatDate(day) + "-" + std::to_string(i)},
         {"title", title},
         {"start", utcAt(day, start)},
         {"end", utcAt(day, start + length)},
         {"start_time", clockText(start)},
         {"end_time", clockText(start + length)},
         {"duration_min", length},
         {"attendee_count", std::string(kind) == "focus"        ? 1
                            : std::string(kind) == "one_on_one" ? 2
                                                                : numbers.between(2, 9)},
         {"kind", kind}});
    busy += length;
    cursor = start + length;
  }
  // The closing free slot runs to 18:00. When events end at or after 18:00, dayEnd equals the
  // cursor and no slot is added.
  const int dayEnd = std::max(cursor, 18 * 60);
  if (cursor < dayEnd) {
    freeSlots.push_back({{"start", utcAt(day, cursor)},
                         {"end", utcAt(day, dayEnd)},
                         {"start_time", clockText(cursor)},
                         {"end_time", clockText(dayEnd)},
                         {"duration_min", dayEnd - cursor}});
  }
  static const std::array<const char*, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
  const int eventCount = static_cast<int>(events.size());
  // Load is heavy at 5 or more events or 300 or more busy minutes, else light at 0 or 1 events,
  // else normal. Two events totalling 320 minutes count as heavy.
  return {{"date", formatDate(day)},
          {"label", names[weekday]},
          {"events", events},
          {"free_slots", freeSlots},
          {"event_count", eventCount},
          {"busy_minutes", busy},
          {"load", eventCount >= 5 || busy >= 300 ? "heavy"
                   : eventCount <= 1              ? "light"
                                                  : "normal"}};
}

json weekdayLoad(const std::string& name, double events, double minutes) {
  return {{"weekday", name}, {"avg_events", events}, {"avg_busy_minutes", minutes}};
}

// More days ahead than the strip shows, so its cap can be seen.
constexpr int kCalendarDaysAhead = 10;

json calendar(const std::string& userId, sys_days day, const MissingSources& missing) {
  if (missing.calendar) return nullptr;
  json next = json::array();
  // Also stops at kLastCalendarDay, so near that date next_days can be shorter than ten or empty.
  for (int ahead = 1; ahead <= kCalendarDaysAhead && day + days(ahead) <= kLastCalendarDay;
       ++ahead) {
    next.push_back(calendarDay(userId, day + days(ahead)));
  }
  json week = json::array();
  // Seeded by user only, so the weekday pattern is the same on every day.
  SeededNumbers numbers(userId + "|weekly-pattern");
  for (const auto* name : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}) {
    week.push_back(weekdayLoad(name, numbers.between(1.5, 5.5, 1), numbers.between(60, 320)));
  }
  std::size_t heaviest = 0;
  std::size_t lightest = 0;
  // Strict comparisons keep the earlier weekday on ties; both indices start at Monday.
  for (std::size_t i = 1; i < week.size(); ++i) {
    if (week[i]["avg_busy_minutes"] > week[heaviest]["avg_busy_minutes"]) heaviest = i;
    if (week[i]["avg_busy_minutes"] < week[lightest]["avg_busy_minutes"]) lightest = i;
  }
  return {{"today", calendarDay(userId, day)},
          {"next_days", next},
          {"weekly_pattern",
           {{"days", week}, {"heaviest_day", week[heaviest]}, {"lightest_day", week[lightest]}}}};
}

json totals(int count, double metres, double seconds, double climb) {
  return {{"count", count},
          {"distance_m", metres},
          {"moving_time_s", seconds},
          {"elevation_gain_m", climb}};
}

// Year-to-date running as a rule; some days carry only the totals each fallback of the view needs.
json stravaStats(const std::string& userId, sys_days day, const json& recentRuns) {
  SeededNumbers numbers(userId + "|strava-stats");
  json stats = {
      {"recent_run_totals", recentRuns},
      {"ytd_run_totals", totals(numbers.between(60, 140), numbers.between(500e3, 1400e3, 0),
                                numbers.between(180e3, 500e3, 0), numbers.between(4e3, 9e3, 0))},
      {"all_run_totals", totals(numbers.between(300, 700), numbers.between(2500e3, 6000e3, 0),
                                numbers.between(900e3, 2200e3, 0), numbers.between(20e3, 50e3, 0))},
      {"recent_ride_totals", nullptr},
      {"ytd_ride_totals", totals(numbers.between(10, 60), numbers.between(300e3, 1800e3, 0),
                                 numbers.between(40e3, 250e3, 0), numbers.between(3e3, 15e3, 0))},
      {"all_ride_totals", nullptr},
      {"biggest_ride_distance_m", numbers.between(80e3, 160e3, 0)},
      {"biggest_climb_elevation_gain_m", numbers.between(400, 1400)}};
  // A separate per-day seed draws 1 to 100. From 71 the year-to-date run totals are zeroed; from
  // 81 all-time runs are also null; from 91 year-to-date rides too; from 96 the whole stats part
  // is null. Each test checks only a lower bound, so the cases nest.
  const int variant = SeededNumbers(daySeed(userId, day, "strava-totals")).between(1, 100);
  if (variant > 70) stats["ytd_run_totals"] = totals(0, 0, 0, 0);  // a new year, no run yet
  if (variant > 80) stats["all_run_totals"] = nullptr;             // never ran: riding totals
  if (variant > 90) stats["ytd_ride_totals"] = nullptr;            // no totals at all
  if (variant > 95) return nullptr;                                // stats not granted
  return stats;
}

json strava(const std::string& userId, sys_days day, const MissingSources& missing) {
  if (missing.strava) return nullptr;
  json recent = json::array();
  json latest = nullptr;
  double metres = 0;
  double seconds = 0;
  double climb = 0;
  int runs = 0;
  // Looks back 30 days. The newest activity becomes latest_activity, but only the last seven days
  // (back 0 to 6) enter recent and the weekly sums.
  for (int back = 0; back < 30; ++back) {
    const auto activity = activityOn(userId, day - days(back));
    if (activity.is_null()) continue;
    const std::string date = activity["date"];
    // The id is repeatable for a user and date. The unsigned modulo plus 1000000000 keeps it at
    // ten digits. Elapsed time is moving time times 1.1, and the start dates rewrite the
    // activity's "date time" text in ISO form, adding Z for the UTC field.
    const json entry = {
        {"id", static_cast<std::int64_t>(stableSeed(userId + date) % 9000000000ULL) + 1000000000},
        {"name", activity["name"]},
        {"type", activity["type"] == "running" ? "Run" : "Ride"},
        {"sport_type", activity["type"] == "running" ? "Run" : "Ride"},
        {"start_date", date.substr(0, 10) + "T" + date.substr(11, 8) + "Z"},
        {"start_date_local", date.substr(0, 10) + "T" + date.substr(11, 8)},
        {"distance_m", activity["distance_km"].get<double>() * 1000},
        {"moving_time_s", activity["duration_min"].get<double>() * 60},
        {"elapsed_time_s", activity["duration_min"].get<double>() * 66},
        {"total_elevation_gain_m", activity["elevationGain"]},
        {"average_heartrate", activity["averageHR"]},
        {"max_heartrate", activity["maxHR"]},
        {"suffer_score", nullptr},
        {"calories", activity["calories"]},
        {"has_heartrate", true}};
    if (latest.is_null()) latest = entry;
    if (back < 7) {
      recent.push_back(entry);
      metres += entry["distance_m"].get<double>();
      seconds += entry["moving_time_s"].get<double>();
      climb += entry["total_elevation_gain_m"].get<double>();
      runs += entry["sport_type"] == "Run" ? 1 : 0;
    }
  }
  const int count = static_cast<int>(recent.size());
  json bySport = json::object();
  // Distance, time and climb are split by fixed fractions rather than per sport: runs get 40, 50
  // and 30 percent, rides the rest. Only the counts are exact. The same run totals go to stats as
  // recent_run_totals.
  if (runs > 0) bySport["Run"] = totals(runs, metres * 0.4, seconds * 0.5, climb * 0.3);
  if (count > runs)
    bySport["Ride"] = totals(count - runs, metres * 0.6, seconds * 0.5, climb * 0.7);
  return {
      {"athlete",
       {{"id", static_cast<std::int64_t>(stableSeed(userId) % 90000000 + 10000000)},
        {"username", nullptr},
        {"firstname", "Kova"},
        {"lastname", "Athlete"},
        {"city", nullptr},
        {"country", nullptr},
        {"sex", nullptr},
        {"profile", nullptr}}},
      {"recent_activities", recent},
      {"latest_activity", latest},
      {"weekly_summary",
       {{"since", utcAt(day - days(7), 0)},
        {"activities", count},
        {"distance_m", metres},
        {"moving_time_s", seconds},
        {"elevation_gain_m", climb},
        {"by_sport", bySport}}},
      {"stats", stravaStats(userId, day, totals(runs, metres * 0.4, seconds * 0.5, climb * 0.3))},
      {"scopes", {"read", "activity:read_all"}}};
}

}  // namespace

json garminDay(const std::string& userId, sys_days day, Wear wear) {
  SeededNumbers numbers(daySeed(userId, day, "garmin"));
  // About one day in ten the watch was not worn: the record holds only its date. The draw is made
  // either way, so a worn day's figures are the same whoever decided it was worn.
  const bool notWorn = numbers.chance(10);
  if (notWorn && wear == Wear::byChance) return {{"date", formatDate(day)}};
  // Sleep lasts 5h30 to 8h30. Deep, REM and awake are percentages of it and light sleep takes the
  // rest, so the four stages sum exactly. For 25200 s at 15, 20 and 4 percent: deep 3780, REM
  // 5040, awake 1008, light 15372.
  const int sleepSeconds = numbers.between(5 * 3600 + 1800, 8 * 3600 + 1800);
  const int deep = sleepSeconds * numbers.between(12, 22) / 100;
  const int rem = sleepSeconds * numbers.between(18, 25) / 100;
  const int awake = sleepSeconds * numbers.between(2, 6) / 100;
  const int steps = numbers.between(3200, 14500);
  const int restingHr = numbers.between(48, 62);
  // Readiness level is High from 75, Moderate from 50, otherwise Low.
  const int readiness = numbers.between(28, 94);
  return {{"date", formatDate(day)},
          {"totalSteps", steps},
          {"restingHeartRate", restingHr},
          {"averageStressLevel", numbers.between(18, 46)},
          {"maxStressLevel", numbers.between(62, 96)},
          {"bodyBatteryHighestValue", numbers.between(62, 100)},
          {"bodyBatteryLowestValue", numbers.between(5, 30)},
          {"bodyBatteryAtWakeTime", numbers.between(42, 96)},
          {"sleepingSeconds", sleepSeconds},
          {"activeKilocalories", numbers.between(220, 940)},
          {"averageSpo2", numbers.between(94, 98)},
          {"lowestSpo2", numbers.between(86, 92)},
          {"vigorousIntensityMinutes", numbers.between(0, 45)},
          {"moderateIntensityMinutes", numbers.between(0, 70)},
          {"totalDistanceMeters", steps * 78 / 100},
          {"floorsAscended", numbers.between(2, 22)},
          {"sedentarySeconds", numbers.between(6 * 3600, 11 * 3600)},
          {"avgWakingRespirationValue", numbers.between(13.0, 17.0, 1)},
          {"lastSevenDaysAvgRestingHeartRate", restingHr + numbers.between(-2, 2)},
          {"sleepScore", numbers.between(54, 93)},
          {"sleep_deepSleepSeconds", deep},
          {"sleep_lightSleepSeconds", sleepSeconds - deep - rem - awake},
          {"sleep_remSleepSeconds", rem},
          {"sleep_awakeSleepSeconds", awake},
          {"sleep_avgSleepStress", numbers.between(9.0, 31.0, 1)},
          {"sleep_avgHeartRate", restingHr + numbers.between(2, 7)},
          {"overnightHrv", numbers.between(34, 78)},
          {"sleepBatteryCharge", numbers.between(18, 72)},
          {"readinessScore", readiness},
          {"readinessLevel", readiness >= 75   ? "High"
                             : readiness >= 50 ? "Moderate"
                                               : "Low"},
          {"trainingStatusLabel", "Productive"},
          {"trainingLoadLabel", "Optimal"}};
}

json dashboardSnapshot(const std::string& userId, sys_days day, const FixedSources& fixed) {
  // Decided once and passed to every builder. fixed.contains(day) tells the Garmin part that the
  // date was named, so today's record is forced worn unless the watch is listed missing.
  const auto missing = missingOn(userId, day, fixed);
  return {{"date", formatDate(day)},
          {"garmin", garminSnapshot(userId, day, missing, fixed.contains(day))},
          {"screentime", screenTime(userId, day, missing)},
          {"calendar", calendar(userId, day, missing)},
          {"strava", strava(userId, day, missing)}};
}

}  // namespace kova
