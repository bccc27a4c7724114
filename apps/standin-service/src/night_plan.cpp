/*
 * Builds the first sleep goal from onboarding answers and keeps tonight's protection attempt in
 * step with the clock. proposeFirstGoal stores a proposed goal and an active loop; the loop's
 * settings hold the sleep window, the protection and review minutes and the action level, which
 * later calls read back. protectTonight finds the user's active sleep goal and its loop and works
 * out tonight's window in the loop's time zone. It then returns an open attempt for that night or
 * writes a freshly scheduled one. advance moves an attempt's status forward by the current time.
 */
#include "night_plan.h"

#include <date/tz.h>

#include "calibration_patch.h"
#include "secrets.h"
#include "service_error.h"

namespace kova {

namespace {

// These minutes are written into each new loop's settings, and the later window and review
// calculations read them from there rather than from these constants.
constexpr int kProtectionMinutes = 120;
constexpr int kReviewDelayMinutes = 600;

// quiet maps to silent and coach to direct; any other value, including an absent one, gives
// gentle.
std::string proactivityLevelOf(const json& answers) {
  const auto proactivity = answers.value("proactivity", json());
  if (proactivity == "quiet") return "silent";
  if (proactivity == "coach") return "direct";
  return "gentle";
}

// Reads the same answer as proactivityLevelOf: quiet gives nudge, coach gives block, and anything
// else gives friction.
std::string actionLevelOf(const json& answers) {
  const auto proactivity = answers.value("proactivity", json());
  if (proactivity == "quiet") return "nudge";
  if (proactivity == "coach") return "block";
  return "friction";
}

json sleepWindowOf(const json& answers) {
  const auto week = answers.value("week", json());
  // If the week answers hold no sleep window, a default 23:00 to 07:00 window anchored to the wake
  // day is used.
  if (week.is_object() && week.contains("sleepWindow")) return readSleepWindow(week["sleepWindow"]);
  return {{"startLocalTime", "23:00"}, {"endLocalTime", "07:00"}, {"anchor", "wake_day"}};
}

std::string timeZoneOf(const json& answers) {
  const auto week = answers.value("week", json());
  // A timezone that is missing or not a string falls back to UTC.
  if (week.is_object() && week.value("timezone", json()).is_string()) return week["timezone"];
  return "UTC";
}

// Completed attempts and any status not listed here are not open, so protectTonight rewrites them.
bool isOpen(const std::string& status) {
  return status == "proposed" || status == "accepted" || status == "scheduled" ||
         status == "running";
}

struct NightWindow {
  std::string localDate;
  TimePoint start;
  TimePoint end;
};

TimePoint atLocalTime(const date::time_zone* zone, std::chrono::sys_days day, int minutes) {
  const auto local = date::local_days(day.time_since_epoch()) + std::chrono::minutes(minutes);
  // choose::earliest picks the first of the two instants when a local time repeats at a clock
  // change.
  return std::chrono::time_point_cast<std::chrono::milliseconds>(
      zone->to_sys(local, date::choose::earliest));
}

// Tonight's window in the loop's time zone: the one still under way (a window that crosses midnight
// is still last night's after 00:00), else today's, or tomorrow's once today's has ended.
NightWindow tonightWindow(const json& loop, TimePoint now, const StandinSettings& settings) {
  const auto* zone = date::locate_zone(loop["timezone"].get<std::string>());
  const auto duration = std::chrono::minutes(loop["settings"]["protectionDurationMin"].get<int>());
  const auto localNow = zone->to_local(now);
  const auto today = std::chrono::sys_days(date::floor<date::days>(localNow).time_since_epoch());
  // Either demo setting replaces the bedtime rule. The window then starts at now, cut to whole
  // seconds, plus any offset, and it is dated to the local today.
  if (settings.protectionStartsNow || settings.protectionStartsIn) {
    const auto start = std::chrono::floor<std::chrono::seconds>(now) +
                       settings.protectionStartsIn.value_or(std::chrono::seconds(0));
    return {formatDate(today), start, start + duration};
  }
  // Holds minutes since local midnight; the code assumes the stored start time parses.
  const int bedtime =
      *parseLocalTime(loop["settings"]["sleepWindow"]["startLocalTime"].get<std::string>());
  // Yesterday is tried first so that a window crossing midnight keeps its date. With bedtime 23:00
  // and 120 minutes, a call at 00:30 local returns yesterday's date and its 23:00 to 01:00 window.
  // At 02:00 that window has ended, so today's 23:00 window is returned.
  for (const auto day : {today - std::chrono::days(1), today}) {
    const auto start = atLocalTime(zone, day, bedtime);
    if (now < start + duration) return {formatDate(day), start, start + duration};
  }
  // Reached only when today's window ended before the next midnight. For example, bedtime 20:00
  // with 120 minutes, asked at 23:00, gives tomorrow's 20:00 window.
  const auto tomorrow = today + std::chrono::days(1);
  const auto start = atLocalTime(zone, tomorrow, bedtime);
  return {formatDate(tomorrow), start, start + duration};
}

std::string windowText(const json& loop) {
  const auto& window = loop["settings"]["sleepWindow"];
  const int start = *parseLocalTime(window["startLocalTime"].get<std::string>());
  // The end is the start plus the protection minutes, passed to formatLocalTime without wrapping.
  return formatLocalTime(start) + "-" +
         formatLocalTime(start + loop["settings"]["protectionDurationMin"].get<int>());
}

}  // namespace

json NightPlanner::proposeFirstGoal(const User& user, const Calibration& calibration) {
  const auto now = formatUtc(context_.clock.now());
  const auto& answers = calibration.answers;
  const auto window = sleepWindowOf(answers);
  const std::string bedtime = window["startLocalTime"];
  const std::string wake = window["endLocalTime"];
  json constraints = json::array();
  const auto week = answers.value("week", json());
  // Each constraint is added only when its answer list is present and non-empty.
  if (week.is_object() && !week.value("heavyWorkdays", json::array()).empty()) {
    constraints.push_back("Heavy workdays need an earlier wind-down.");
  }
  if (!answers.value("contexts", json::array()).empty()) {
    constraints.push_back("Late screens are the main thing in the way.");
  }
  const json goal = {
      {"id", newUuid()},
      {"userId", user.id},
      {"calibrationId", calibration.id},
      {"status", "proposed"},
      {"type", "sleep"},
      {"title", "Protect your sleep window"},
      {"desiredOutcome", "Be in bed by " + bedtime + " and wake rested at " + wake +
                             " on most nights, without late screens pushing bedtime back."},
      {"horizonDays", 21},
      {"focusAreas", answers.value("focus", json::array())},
      {"successCriteria",
       {"Screens away by " + bedtime + " on 5 of 7 nights", "Sleep score of 75 or more for a week",
        "Wake within 30 minutes of " + wake}},
      {"constraints", constraints},
      {"boundaries",
       {"Protection only inside the bedtime window", "Skipping a night is always fine"}},
      {"coachingStyle", answers.value("tone", json())},
      {"proactivityLevel", proactivityLevelOf(answers)},
      {"proposedBy", "system"},
      {"acceptedAt", nullptr},
      {"pausedAt", nullptr},
      {"completedAt", nullptr},
      {"archivedAt", nullptr},
      {"createdAt", now},
      {"updatedAt", now}};
  // The goal is stored before the loop, because the loop's goalId refers to it.
  context_.store.insertGoal(goal);
  const json loop = {{"id", newUuid()},
                     {"userId", user.id},
                     {"goalId", goal["id"]},
                     {"type", "sleep_protection"},
                     {"status", "active"},
                     {"timezone", timeZoneOf(answers)},
                     {"cadence", "manual_first"},
                     {"proactivityLevel", proactivityLevelOf(answers)},
                     {"settings",
                      {{"sleepWindow", window},
                       {"targetBehavior", "late_screens"},
                       {"defaultActionLevel", actionLevelOf(answers)},
                       {"allowedSurfaces", {"desktop", "web"}},
                       {"protectionDurationMin", kProtectionMinutes},
                       {"reviewDelayMin", kReviewDelayMinutes}}},
                     {"createdAt", now},
                     {"updatedAt", now}};
  // Only the goal is returned; the loop is stored but not handed back.
  context_.store.insertLoop(loop);
  return goal;
}

json NightPlanner::protectTonight(const User& user) {
  // Every step, from the goal lookup to the write, runs inside one store transaction.
  return context_.store.transaction([&]() -> json {
    std::optional<json> goal;
    // The first active sleep goal in listGoals order is used, and proposed, paused or other goal
    // types are passed over.
    for (const auto& candidate : context_.store.listGoals(user.id)) {
      if (candidate["status"] == "active" && candidate["type"] == "sleep") {
        goal = candidate;
        break;
      }
    }
    if (!goal) {
      throw conflict("There is no active sleep goal to protect tonight. Start your plan first.");
    }
    const auto loops = context_.store.listLoops(user.id, (*goal)["id"]);
    if (loops.empty()) throw conflict("This sleep goal has no protection loop yet.");
    // The first active loop is used, and if none is active the first loop returned is used anyway.
    json loop = loops.front();
    for (const auto& candidate : loops) {
      if (candidate["status"] == "active") {
        loop = candidate;
        break;
      }
    }

    const auto now = context_.clock.now();
    const auto window = tonightWindow(loop, now, context_.settings);
    const auto existing = context_.store.findAttemptOfNight(loop["id"], window.localDate);
    // An open attempt whose end still lies ahead is returned as advance left it. Any other
    // existing attempt is re-armed below.
    if (existing) {
      auto current = advance(*existing);
      if (isOpen(current["status"]) &&
          parseUtc(current["scheduledEndAt"].get<std::string>()) > now) {
        return {{"loop", loop}, {"attempt", current}};
      }
    }

    const auto text = windowText(loop);
    // Re-arming keeps the existing id and createdAt, while update overwrites each listed field and
    // sets the status back to scheduled.
    json attempt = existing.value_or(json{{"id", newUuid()}, {"createdAt", formatUtc(now)}});
    attempt.update(json{
        {"userId", user.id},
        {"goalId", (*goal)["id"]},
        {"loopId", loop["id"]},
        {"type", "tonight_sleep_protection"},
        {"status", "scheduled"},
        {"localDate", window.localDate},
        {"timezone", loop["timezone"]},
        {"scheduledStartAt", formatUtc(window.start)},
        {"scheduledEndAt", formatUtc(window.end)},
        {"reviewAfterAt",
         formatUtc(window.start +
                   std::chrono::minutes(loop["settings"]["reviewDelayMin"].get<int>()))},
        {"targetBehavior", "late_screens"},
        {"actionLevel", loop["settings"]["defaultActionLevel"]},
        {"surface", "desktop"},
        {"targets",
         {{{"kind", "category"}, {"value", "social_media"}},
          {{"kind", "app"}, {"value", "YouTube"}},
          {{"kind", "domain"}, {"value", "reddit.com"}}}},
        {"intendedOutcome", "Screens away for the bedtime window, so sleep starts on time."},
        {"rationale",
         "Late screens push bedtime back and shorten deep sleep; the window is when it matters."},
        {"userFacingPrompt", "Shall I protect " + text + " from late screens tonight?"},
        {"createdBy", "system"},
        {"updatedAt", formatUtc(now)}});
    // Advancing at once means a window that has already started, as under protectionStartsNow,
    // comes back as running.
    attempt = advance(attempt);
    // An existing row is saved in place, because the unique index on loop and local date allows
    // only one attempt per night.
    if (existing) {
      context_.store.saveAttempt(attempt);
    } else {
      context_.store.insertAttempt(attempt);
    }
    return {{"loop", loop}, {"attempt", attempt}};
  });
}

json NightPlanner::advance(json attempt) {
  const auto now = context_.clock.now();
  const std::string status = attempt["status"];
  const auto start = parseUtc(attempt["scheduledStartAt"].get<std::string>());
  const auto end = parseUtc(attempt["scheduledEndAt"].get<std::string>());
  std::string next = status;
  // Only scheduled or accepted attempts start, and both steps can happen in one call, so a
  // scheduled attempt whose end has passed becomes completed.
  if ((status == "scheduled" || status == "accepted") && start && now >= *start) next = "running";
  if ((next == "running") && end && now >= *end) next = "completed";
  // updatedAt changes only when the status does, so an unchanged attempt comes back as it was
  // given.
  if (next != status) {
    attempt["status"] = next;
    attempt["updatedAt"] = formatUtc(now);
  }
  return attempt;
}

}  // namespace kova
