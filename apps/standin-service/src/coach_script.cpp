#include "coach_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "dashboard.h"
#include "time_text.h"

namespace kova {

namespace {

using nlohmann::json;
using std::chrono::days;
using std::chrono::sys_days;

// Each byte goes through unsigned char because passing a negative char to std::tolower is
// undefined. Callers match triggers and keywords against the result, so that matching ignores
// ASCII case.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// This is a plain substring test, so "bed" also matches "bedroom" and "night" matches "tonight".
// The text must already be lowered, because the words are all lowercase.
bool mentionsAny(const std::string& text, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* word) { return text.find(word) != std::string::npos; });
}

// Gives whole hours plus the minutes left over, with leftover seconds dropped. For 27600 seconds:
// 27600 / 3600 = 7 and 27600 % 3600 = 2400, and 2400 / 60 = 40, so the result is "7h 40m".
std::string hoursText(int seconds) {
  std::ostringstream out;
  out << seconds / 3600 << "h " << (seconds % 3600) / 60 << "m";
  return out.str();
}

// The good threshold is tested first, so tone(80, 80, 60) is "good", tone(60, 80, 60) is "bad" and
// tone(65, 80, 60) is "neutral".
std::string tone(int value, int good, int bad) {
  return value >= good ? "good" : value <= bad ? "bad" : "neutral";
}

// Pieces of a few words each, so the reply arrives the way a typing coach writes it.
std::vector<json> deltas(const std::string& text) {
  std::vector<json> events;
  std::string piece;
  int words = 0;
  for (const char c : text) {
    piece += c;
    // The short-circuit means the counter only moves on a space. A piece closes right after its
    // third space and keeps that space at its end, so "a b c d" yields "a b c " and then "d".
    // Newlines never close a piece.
    if (c == ' ' && ++words == 3) {
      events.push_back({{"type", "delta"}, {"text", piece}});
      piece.clear();
      words = 0;
    }
  }
  // Flushes the tail, which holds fewer than three spaces. An empty text yields no events at all.
  if (!piece.empty()) events.push_back({{"type", "delta"}, {"text", piece}});
  return events;
}

// The last seven days of one Garmin field as a trend, the latest day marked as the target.
json trendOf(const std::string& userId, sys_days today, const std::string& field,
             const std::string& label, const json& unit) {
  json points = json::array();
  // Walks from six days back to today, so points come out oldest first. Each label is formatDate's
  // text minus its first five characters. A day whose record lacks the field shows 0, and every
  // point stays neutral.
  for (int back = 6; back >= 0; --back) {
    const auto record = garminDay(userId, today - days(back));
    const std::string date = formatDate(today - days(back));
    points.push_back({{"label", date.substr(5)},
                      {"value", record.value(field, 0)},
                      {"isTarget", back == 0},
                      {"tone", "neutral"}});
  }
  return {{"label", label}, {"unit", unit}, {"points", points}};
}

// Returns the window of the first loop under the first active sleep goal, in the order the store
// lists them. Other goals are skipped, and an active sleep goal with no loops falls through to the
// next goal. The end is the parsed start plus protectionDurationMin. Both results are phrases that
// callers splice mid-sentence.
std::string tonightText(ServiceContext& context, const User& user) {
  for (const auto& goal : context.store.listGoals(user.id)) {
    if (goal["status"] != "active" || goal["type"] != "sleep") continue;
    for (const auto& loop : context.store.listLoops(user.id, goal["id"])) {
      const auto& settings = loop["settings"];
      const int start =
          *parseLocalTime(settings["sleepWindow"]["startLocalTime"].get<std::string>());
      return "your protection window tonight runs **" + formatLocalTime(start) + "-" +
             formatLocalTime(start + settings["protectionDurationMin"].get<int>()) + "**";
    }
  }
  return "you have no sleep protection armed yet; start your plan and I will guard your bedtime";
}

CoachReply sleepReply(ServiceContext& context, const User& user, const std::string& name,
                      bool recovery) {
  // The latest night the watch recorded, looking back up to a week.
  auto today = std::chrono::floor<days>(context.clock.now());
  auto day = garminDay(user.id, today);
  // Looks back at most six more days and stops at the first record that has a sleepScore, then
  // moves today to that day so the subtitle and trend follow it. For example, with data only two
  // days ago, back=1 misses, back=2 hits, and today becomes today minus two days.
  for (int back = 1; back < 7 && !day.contains("sleepScore"); ++back) {
    day = garminDay(user.id, today - days(back));
    if (day.contains("sleepScore")) today -= days(back);
  }
  const std::string toolName = recovery ? "garmin_recovery" : "garmin_sleep";
  CoachReply reply;
  // The start and done events both go out before any text, under the same toolName that the result
  // card uses later.
  reply.events.push_back({{"type", "tool"},
                          {"toolName", toolName},
                          {"phase", "start"},
                          {"label", recovery ? "Reading your recovery" : "Reading last night"},
                          {"emoji", recovery ? "🔋" : "🌙"}});
  reply.events.push_back({{"type", "tool"},
                          {"toolName", toolName},
                          {"phase", "done"},
                          {"label", recovery ? "Recovery read" : "Sleep read"},
                          {"emoji", recovery ? "🔋" : "🌙"}});

  std::ostringstream text;
  // With no sleepScore in the whole week there is no tool_result or card, only the two tool events
  // and the text deltas.
  if (!day.contains("sleepScore")) {
    text << "Hi " << name << ", your watch sent nothing this week, so I cannot read your nights. "
         << "Wear it tonight and ask me again tomorrow.\n\nMeanwhile, "
         << tonightText(context, user) << ".";
    reply.content = text.str();
    auto pieces = deltas(reply.content);
    reply.events.insert(reply.events.end(), pieces.begin(), pieces.end());
    return reply;
  }

  const int score = day["sleepScore"];
  const int sleep = day["sleepingSeconds"];
  const int battery = day["bodyBatteryAtWakeTime"];
  const int hrv = day["overnightHrv"];
  const int restingHr = day["restingHeartRate"];
  const int readiness = day["readinessScore"];
  // Sleep is good at seven hours or more and bad at six or less, so 6h 30m (23400 s) is neutral.
  // Score, Body Battery and HRV have their own cut-offs, and RHR is always neutral.
  json metrics = {
      {{"label", "Sleep"}, {"value", hoursText(sleep)}, {"tone", tone(sleep, 7 * 3600, 6 * 3600)}},
      {{"label", "Score"},
       {"value", std::to_string(score)},
       {"tone", tone(score, 80, 60)},
       {"description", "Garmin's sleep score from 0 to 100."}},
      {{"label", "Body Battery"},
       {"value", std::to_string(battery) + " at wake"},
       {"tone", tone(battery, 70, 40)}},
      {{"label", "HRV"}, {"value", std::to_string(hrv) + " ms"}, {"tone", tone(hrv, 55, 38)}},
      {{"label", "RHR"}, {"value", std::to_string(restingHr) + " bpm"}, {"tone", "neutral"}}};
  // Recovery adds readiness, stress and steps after the five shared metrics, giving eight in all.
  if (recovery) {
    metrics.push_back({{"label", "Readiness"},
                       {"value", std::to_string(readiness)},
                       {"tone", tone(readiness, 70, 40)}});
    metrics.push_back({{"label", "Stress"},
                       {"value", std::to_string(day["averageStressLevel"].get<int>())},
                       {"tone", "neutral"}});
    metrics.push_back({{"label", "Steps"},
                       {"value", std::to_string(day["totalSteps"].get<int>())},
                       {"tone", "neutral"}});
  }
  // The warning is null unless the night was under six hours. The trend is body battery at wake
  // for recovery and sleep score otherwise, without a unit.
  const json display = {
      {"kind", recovery ? "garmin_recovery" : "garmin_day"},
      {"source", "Garmin"},
      {"title", recovery ? "Recovery today" : "Last night's sleep"},
      {"subtitle", formatDate(today)},
      {"warning", sleep < 6 * 3600 ? json("A short night: under six hours.") : json(nullptr)},
      {"metrics", metrics},
      {"trend",
       recovery ? trendOf(user.id, today, "bodyBatteryAtWakeTime", "Body Battery at wake", nullptr)
                : trendOf(user.id, today, "sleepScore", "Sleep score", nullptr)}};
  // The same display goes both into the stream as a tool_result event and into the reply's
  // toolDisplays.
  reply.events.push_back({{"type", "tool_result"}, {"toolName", toolName}, {"display", display}});
  reply.toolDisplays.push_back({{"toolName", toolName}, {"display", display}});

  text << "Hi " << name << ", here is what your Garmin says about "
       << (recovery ? "your recovery" : "last night") << ":\n\n"
       << "| Signal | Value |\n|---|---|\n"
       << "| Sleep | " << hoursText(sleep) << " |\n"
       << "| Sleep score | " << score << " |\n"
       << "| Body Battery at wake | " << battery << " |\n"
       << "| Overnight HRV | " << hrv << " ms |\n\n"
       << "What I would do today:\n\n";
  // Either condition alone gives the easy-day advice, so a score of 75 after 6h 50m still counts
  // as a short night.
  if (score < 70 || sleep < 7 * 3600) {
    text << "- Keep training easy; a short walk beats a hard session after a night like this.\n"
         << "- Aim for lights out a little earlier; " << tonightText(context, user) << ".\n";
  } else {
    text << "- You slept well: this is a good day for your harder session.\n"
         << "- Protect the same rhythm tonight; " << tonightText(context, user) << ".\n";
  }
  text << "- Screens away in the last hour before bed.\n\n"
       << "More on why the wind-down matters: "
       << "[sleep hygiene basics](https://www.sleepfoundation.org/sleep-hygiene).";
  reply.content = text.str();
  // The text deltas are appended last, so in the stream they follow the tool events and the card.
  auto pieces = deltas(reply.content);
  reply.events.insert(reply.events.end(), pieces.begin(), pieces.end());
  return reply;
}

// Reads only today's record, with no week look-back. totalSteps decides which list is written, and
// averageStressLevel is read whenever steps exist. This reply has no tool events or card.
CoachReply generalReply(ServiceContext& context, const User& user, const std::string& name) {
  const auto today = std::chrono::floor<days>(context.clock.now());
  const auto day = garminDay(user.id, today);
  std::ostringstream text;
  text << "Thanks, " << name << ". Here is where you stand today:\n\n";
  if (day.contains("totalSteps")) {
    text << "1. **Movement:** " << day["totalSteps"].get<int>() << " steps so far.\n"
         << "2. **Stress:** an average of " << day["averageStressLevel"].get<int>()
         << " out of 100.\n"
         << "3. **Tonight:** " << tonightText(context, user) << ".\n\n";
  } else {
    text << "1. **Garmin:** no data from your watch today yet.\n"
         << "2. **Tonight:** " << tonightText(context, user) << ".\n\n";
  }
  text << "Ask me about your *sleep* or your *recovery* and I will read your Garmin data. "
       << "If the day feels heavy, pick one small thing and let the rest go.";
  CoachReply reply;
  reply.content = text.str();
  reply.events = deltas(reply.content);
  return reply;
}

// The base for the special-case replies: the content plus its deltas, with no tool events, cards
// or flags. Callers add flags or events to it afterwards.
CoachReply textReply(const std::string& content) {
  CoachReply reply;
  reply.content = content;
  reply.events = deltas(content);
  return reply;
}

// Everything a model might write that the UI must not trust or must still draw well.
CoachReply hostileMarkdownReply() {
  // Fixed markdown that mixes raw HTML, script and data links, a remote image, footnotes, task
  // lists, a strikethrough table and fenced code with and without a language, all streamed as
  // ordinary deltas.
  return textReply(
      "## Hostile Markdown\n\n"
      "Raw HTML stays text: <b>bold?</b> <script>alert(1)</script> <img src=x onerror=alert(1)>\n\n"
      "Links: [a script link](javascript:alert(1)), [a data "
      "link](data:text/html;base64,PHNjcmlwdD4=), "
      "[a safe link](https://example.com/safe) and a bare https://example.com/bare address.\n\n"
      "![a remote tracking pixel](https://tracker.example/pixel.png)\n\n"
      "A claim with a footnote.[^1]\n\n"
      "- [x] a finished task\n- [ ] an open task\n\n"
      "| Column | Value |\n|---|---|\n| ~~old~~ | new |\n\n"
      "```\nplain code without a language\n```\n\n"
      "```ts\nconst typed = true;\n```\n\n"
      "[^1]: The footnote's text.");
}

CoachReply toolErrorReply() {
  auto reply =
      textReply("I could not reach your Garmin data just now, so this answer is without it.");
  // A start and an error event are inserted ahead of the text deltas, so the stream shows a failed
  // garmin_sleep read with no card, followed by a normal answer.
  reply.events.insert(reply.events.begin(), {{{"type", "tool"},
                                              {"toolName", "garmin_sleep"},
                                              {"phase", "start"},
                                              {"label", "Reading last night"},
                                              {"emoji", "🌙"}},
                                             {{"type", "tool"},
                                              {"toolName", "garmin_sleep"},
                                              {"phase", "error"},
                                              {"label", "Garmin unavailable"},
                                              {"emoji", "⚠️"}}});
  return reply;
}

// Uses the same keys as sleepReply's display, with a fixed "Today" subtitle and null warning and
// trend.
json plainCard(const std::string& kind, const std::string& title, const json& metrics) {
  return {{"kind", kind},       {"source", "Garmin"}, {"title", title},  {"subtitle", "Today"},
          {"warning", nullptr}, {"metrics", metrics}, {"trend", nullptr}};
}

// Two fixed cards follow the whole streamed text as tool_result events, and the same two cards go
// into toolDisplays in the same order.
CoachReply twoCardsReply() {
  auto reply = textReply("Here are both reads: your night and your recovery.");
  const json cards = {
      {{"toolName", "garmin_sleep"},
       {"display", plainCard("garmin_day", "Last night's sleep",
                             {{{"label", "Sleep"}, {"value", "7h 40m"}, {"tone", "good"}},
                              {{"label", "Score"}, {"value", "82"}, {"tone", "good"}}})}},
      {{"toolName", "garmin_recovery"},
       {"display", plainCard("garmin_recovery", "Recovery today",
                             {{{"label", "Body Battery"}, {"value", "64"}, {"tone", "neutral"}},
                              {{"label", "Steps"}, {"value", "5200"}, {"tone", "neutral"}}})}}};
  for (const auto& card : cards) {
    reply.events.push_back(
        {{"type", "tool_result"}, {"toolName", card["toolName"]}, {"display", card["display"]}});
    reply.toolDisplays.push_back(card);
  }
  return reply;
}

}  // namespace

// The checks run in a set order: failure first, then the other simulate triggers, then recovery
// words before sleep words. So "a rest day after a bad night" gets the recovery reply. The name
// falls back to "there" when the user has no username.
CoachReply scriptCoachReply(ServiceContext& context, const User& user, const std::string& message) {
  const auto text = lowered(message);
  const std::string name = user.username.value_or("there");
  // A failed reply streams a short opening delta and then an error event, leaves content empty and
  // sets failed.
  if (text.find(kFailureTrigger) != std::string::npos) {
    CoachReply reply;
    reply.failed = true;
    reply.events = deltas("Let me look at that... ");
    reply.events.push_back({{"type", "error"}, {"message", kReplyFailedMessage}});
    return reply;
  }
  if (text.find(kHostileMarkdownTrigger) != std::string::npos) return hostileMarkdownReply();
  if (text.find(kToolErrorTrigger) != std::string::npos) return toolErrorReply();
  if (text.find(kTwoCardsTrigger) != std::string::npos) return twoCardsReply();
  if (text.find(kSwitchTrigger) != std::string::npos) {
    auto reply = textReply("I moved this into a conversation of its own.");
    // Only the flag is set here; the content is the short notice.
    reply.movesToNewConversation = true;
    return reply;
  }
  if (text.find(kNewPlanTrigger) != std::string::npos) {
    auto reply = textReply("I drafted a second plan for you: **Wind down earlier**.");
    // The proposed goal carries only a title, an outcome and one success criterion.
    reply.proposedGoal = {{"title", "Wind down earlier"},
                          {"desiredOutcome", "Start winding down thirty minutes earlier."},
                          {"successCriteria", {"Lights dimmed by 22:00 on 5 of 7 nights"}}};
    return reply;
  }
  if (mentionsAny(text, {"recover", "readiness", "battery", "hrv", "rest day"})) {
    return sleepReply(context, user, name, true);
  }
  if (mentionsAny(text, {"sleep", "slept", "tired", "bed", "night", "insomnia"})) {
    return sleepReply(context, user, name, false);
  }
  // Any message that matches no trigger or keyword gets today's summary.
  return generalReply(context, user, name);
}

}  // namespace kova
