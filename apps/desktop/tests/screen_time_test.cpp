/*
 * Checks the Screen Time bridge. screen_time_command_line builds the uv command that runs
 * screentime.py summary, and screen_time_script_dir picks the directory it runs in.
 * ScreenTimeRunner::summary starts that command, parses its output as JSON and turns every failure
 * into a text. The runner tests write a shell script named uv into a per-test directory that is
 * the only entry on PATH, so the real runner starts the script and the script's body chooses the
 * case. SetUp has to run before fake_uv and run, and TearDown restores PATH and removes the
 * directory.
 */
#include "host/screen_time.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/text.hpp"

namespace kova::host {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::StartsWith;

TEST(ScreenTimeCommandLine, ClampsTheDayCountAndPassesTheDateOnUnchanged) {
  struct Case {
    std::optional<int> days;
    std::string date;
    std::string expected_days;
  };
  // Days below 1 become 1, days above 30 become 30, and a missing count becomes 7; for example, 45
  // gives "30". The date is passed on even when it is empty or not a date.
  for (const Case& c :
       {Case{7, "2024-05-01", "7"}, Case{0, "2024-05-01", "1"}, Case{45, "2024-05-01", "30"},
        Case{std::nullopt, "2024-05-01", "7"}, Case{30, "", "30"}, Case{255, "not a date", "30"}}) {
    EXPECT_THAT(screen_time_command_line({.date = c.date, .days = c.days}),
                ElementsAre("uv", "run", "--quiet", "python", "screentime.py", "summary", "--days",
                            c.expected_days, "--date", c.date));
  }
}

TEST(ScreenTimeScriptDir, FollowsTheProjectDirUnlessOverridden) {
  // With no override, or an empty one, the result is the project dir joined with ../../api/bridge,
  // left unnormalised.
  EXPECT_EQ(screen_time_script_dir("/src/apps/desktop", nullptr),
            fs::path{"/src/apps/desktop/../../api/bridge"});
  EXPECT_EQ(screen_time_script_dir("/src/apps/desktop", ""),
            fs::path{"/src/apps/desktop/../../api/bridge"});
  EXPECT_EQ(screen_time_script_dir("/src/apps/desktop", "/opt/bridge"), fs::path{"/opt/bridge"});
}

TEST(ErrorOutputText, IsDecodedLossilyAndTrimmed) {
  // Valid text passes unchanged. Each bad byte is replaced on its own: the cut two-byte tail gives
  // two replacements and the three-byte case gives three.
  EXPECT_EQ(decode_utf8_lossy("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(decode_utf8_lossy("bad \xFF byte"), "bad \xEF\xBF\xBD byte");
  EXPECT_EQ(decode_utf8_lossy("cut \xE2\x82"), "cut \xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(decode_utf8_lossy("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // Spaces, tabs and line endings are removed from both ends, and an all-blank input becomes
  // empty.
  EXPECT_EQ(trim_whitespace(" \t line \r\n"), "line");
  EXPECT_EQ(trim_whitespace(" \n "), "");
}

// Runs the real runner against a fake `uv` put first on PATH, in a fresh script directory.
class ScreenTimeRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent test processes and different tests out of each
    // other's directories.
    root_ = fs::temp_directory_path() /
            ("kova-screentime-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes anything left by an earlier run with the same name before recreating the
    // directories.
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "bridge");
    // PATH is saved, then replaced by the fake bin alone, so when no fake was written, starting uv
    // fails.
    saved_path_ = std::getenv("PATH");
    ::setenv("PATH", (root_ / "bin").c_str(), 1);
  }

  void TearDown() override {
    ::setenv("PATH", saved_path_.c_str(), 1);
    fs::remove_all(root_);
  }

  void fake_uv(const std::string& body) {
    fs::path script = root_ / "bin" / "uv";
    // The script gets a sh first line and owner permissions including execute, so it can be
    // started as a program.
    std::ofstream{script} << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }

  // The default asks for 45 days, which the command line clamps to 30.
  Result<nlohmann::ordered_json> run(ScreenTimeRequest request = {.date = "2024-05-01",
                                                                  .days = 45}) {
    return ScreenTimeRunner{root_ / "bridge"}.summary(request);
  }

  fs::path root_;
  std::string saved_path_;
};

TEST_F(ScreenTimeRunnerTest, AnswersTheScriptsDocumentRunInTheScriptDirWithNoInput) {
  // The fake prints its arguments, its directory and whatever it could read from its input.
  fake_uv(R"(input=$(cat)
printf '{"argv":['
sep=''
for a in "$@"; do printf '%s"%s"' "$sep" "$a"; sep=','; done
printf '],"cwd":"%s","input":"%s"}\n' "$PWD" "$input")");
  // The child reads its standard input with cat, and the empty "input" shows it got nothing to
  // read.
  Result<nlohmann::ordered_json> summary = run();
  ASSERT_TRUE(summary.ok()) << summary.error();
  // "uv" itself is absent because $@ omits the program name.
  EXPECT_EQ(summary.value()["argv"],
            nlohmann::ordered_json({"run", "--quiet", "python", "screentime.py", "summary",
                                    "--days", "30", "--date", "2024-05-01"}));
  // The script ran in the bridge directory.
  EXPECT_EQ(fs::path{summary.value()["cwd"].get<std::string>()}, root_ / "bridge");
  EXPECT_EQ(summary.value()["input"], "");
}

TEST_F(ScreenTimeRunnerTest, PassesAnyJsonDocumentOnWithoutCheckingItsShape) {
  // Leading spaces and trailing blank lines around the array are accepted, and no particular shape
  // is required.
  fake_uv(R"(printf '  [1, "two"]\n\n')");
  Result<nlohmann::ordered_json> summary = run();
  ASSERT_TRUE(summary.ok()) << summary.error();
  EXPECT_EQ(summary.value(), nlohmann::ordered_json::parse(R"([1, "two"])"));
}

TEST_F(ScreenTimeRunnerTest, AnswersEveryFailureWithItsText) {
  struct Case {
    std::string script;
    std::string expected;
  };
  for (const Case& c : {
           // Trimmed standard error becomes the error text, decoded lossily. Blank stderr falls
           // back to the exit code, and a signal is named by number and name.
           Case{"echo 'Full Disk Access is required  ' >&2; exit 2",
                "Full Disk Access is required"},
           Case{"printf 'bad \\377 byte\\n' >&2; exit 3", "bad \xEF\xBF\xBD byte"},
           Case{"echo '   ' >&2; exit 1", "Screen Time bridge exited with exit code 1"},
           Case{"exit 1", "Screen Time bridge exited with exit code 1"},
           Case{"kill -9 $$", "Screen Time bridge exited with signal 9 (SIGKILL)"},
       }) {
    // Each case overwrites the same fake uv, so the cases run one after another in one directory.
    fake_uv(c.script);
    Result<nlohmann::ordered_json> summary = run();
    ASSERT_FALSE(summary.ok()) << c.script;
    EXPECT_EQ(summary.error(), c.expected) << c.script;
  }
}

TEST_F(ScreenTimeRunnerTest, ReportsTextThatIsNotJsonWithTheReadersPosition) {
  // Plain text fails to parse, and the error carries the JSON reader's line and column.
  fake_uv("echo 'Screen Time: 3h 12m'");
  Result<nlohmann::ordered_json> summary = run();
  ASSERT_FALSE(summary.ok());
  EXPECT_THAT(summary.error(), StartsWith("invalid Screen Time bridge JSON: "));
  EXPECT_THAT(summary.error(), ::testing::HasSubstr("line 1, column"));

  // A number beyond double range is refused as invalid JSON too.
  fake_uv(R"(echo '{"totalMinutes": 1e400}')");
  Result<nlohmann::ordered_json> overflow = run();
  ASSERT_FALSE(overflow.ok());
  EXPECT_THAT(overflow.error(), StartsWith("invalid Screen Time bridge JSON: "));
}

TEST_F(ScreenTimeRunnerTest, FailsToStartWithoutUvOrWithoutTheScriptDir) {
  // No uv was written yet, so starting the command fails with the system's text for a missing
  // file.
  Result<nlohmann::ordered_json> no_uv = run();
  ASSERT_FALSE(no_uv.ok());
  EXPECT_EQ(no_uv.error(), "failed to run Screen Time bridge: No such file or directory");

  fake_uv("echo '{}'");
  // With uv present, a missing script directory gives the same failure text.
  Result<nlohmann::ordered_json> no_dir =
      ScreenTimeRunner{root_ / "missing"}.summary({.date = "2024-05-01", .days = 7});
  ASSERT_FALSE(no_dir.ok());
  EXPECT_EQ(no_dir.error(), "failed to run Screen Time bridge: No such file or directory");
}

TEST_F(ScreenTimeRunnerTest, RefusesOutputNestedDeeperThanASummaryIs) {
  // Deep enough to overflow a recursive reader or writer, far beyond any summary.
  fake_uv("/usr/bin/python3 -c \"print('[' * 200000 + ']' * 200000)\"");
  // 200000 levels of nesting are refused by depth; the text names the limit as 64 levels.
  Result<nlohmann::ordered_json> deep = run();
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error(), "invalid Screen Time bridge JSON: nested deeper than 64 levels");

  // Five levels of nesting are well inside the limit and accepted.
  fake_uv(R"(echo '{"a":{"b":[[[1]]]}}')");
  EXPECT_TRUE(run().ok());
}

TEST_F(ScreenTimeRunnerTest, StopsAScriptAndWhatItStartedAtTheTimeLimit) {
  // The child leaves a grandchild behind that would keep the pipes open.
  fake_uv(R"(/bin/sleep 30 &
echo $! > "$PWD/grandchild"
/bin/sleep 30)");
  // Timed to show the 300 ms limit ended the run long before the 30 second sleeps would.
  const auto started = std::chrono::steady_clock::now();
  Result<nlohmann::ordered_json> hung =
      ScreenTimeRunner{root_ / "bridge", std::chrono::milliseconds(300)}.summary(
          {.date = "2024-05-01", .days = 7});
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_FALSE(hung.ok());
  EXPECT_EQ(hung.error(), "Screen Time bridge took too long and was stopped");
  // The script wrote the grandchild's pid into the bridge directory before sleeping.
  int grandchild = 0;
  std::ifstream{root_ / "bridge" / "grandchild"} >> grandchild;
  ASSERT_GT(grandchild, 0);
  // Killed with its group: gone, or at most a zombie awaiting its parent's reaper.
  for (int i = 0; i < 100 && ::kill(grandchild, 0) == 0; ++i) {
    std::ifstream stat{"/proc/" + std::to_string(grandchild) + "/stat"};
    std::string pid, name, state;
    // The third field of /proc/<pid>/stat is the process state, where Z means zombie.
    if (stat >> pid >> name >> state && state == "Z") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream stat{"/proc/" + std::to_string(grandchild) + "/stat"};
  std::string pid, name, state;
  // Passes when the stat file can no longer be read or the state is Z.
  EXPECT_TRUE(!(stat >> pid >> name >> state) || state == "Z") << "grandchild still " << state;
}

TEST_F(ScreenTimeRunnerTest, RunsOneScriptAtATime) {
  // Each run notes how many runs are under way while it sleeps a little.
  fake_uv(R"(echo x >> "$PWD/running"
n=$(/usr/bin/wc -l < "$PWD/running")
/bin/sleep 0.2
/bin/sed -i '$d' "$PWD/running"
echo "{\"together\": $n}")");
  // One runner shared by four threads.
  const ScreenTimeRunner runner{root_ / "bridge"};
  std::vector<std::thread> calls;
  // Each slot starts as a failure and is overwritten only by its own thread.
  std::vector<Result<nlohmann::ordered_json>> results(4,
                                                      Result<nlohmann::ordered_json>::failure(""));
  for (std::size_t i = 0; i < results.size(); ++i) {
    calls.emplace_back([&, i] { results[i] = runner.summary({.date = "2024-05-01", .days = 7}); });
  }
  for (auto& call : calls) call.join();
  for (const auto& result : results) {
    ASSERT_TRUE(result.ok()) << result.error();
    // Each run counted only its own line in the running file, so no two scripts overlapped.
    EXPECT_EQ(result.value()["together"], 1);
  }
}

}  // namespace
}  // namespace kova::host
