/*
 * Tests Linux autostart. It covers where the XDG folders put the user and system autostart folders
 * and how the desktop entry quotes the executable on its Exec line. It also checks how
 * set_autostart switches on by writing the user entry and off by removing it, or by writing a
 * Hidden=true copy when a system entry exists. Each switch test works in its own fresh temporary
 * folder.
 */
#include "host/autostart.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kova::host {
namespace {

namespace fs = std::filesystem;

// XDG_CONFIG_HOME wins over HOME, but an unset or relative value falls back to HOME/.config. An
// empty or missing list gives /etc/xdg. Otherwise the list is split on ':', empty and relative
// members are dropped, and a trailing slash is kept, giving "/b//autostart".
TEST(AutostartPlaces, FollowTheXdgFoldersAndTheirDefaults) {
  struct Case {
    const char* config_home;
    const char* home;
    const char* config_dirs;
    const char* user_dir;
    std::vector<fs::path> system_dirs;
  };
  for (const Case& c : {
           Case{"/cfg", "/home/ada", nullptr, "/cfg/autostart", {"/etc/xdg/autostart"}},
           Case{nullptr, "/home/ada", "", "/home/ada/.config/autostart", {"/etc/xdg/autostart"}},
           // Relative values are not XDG folders; empty members of the list are skipped.
           Case{"cfg",
                "/home/ada",
                "/a::rel:/b/",
                "/home/ada/.config/autostart",
                {"/a/autostart", "/b//autostart"}},
       }) {
    Result<AutostartPlaces> places = autostart_places(c.config_home, c.home, c.config_dirs);
    ASSERT_TRUE(places.ok()) << places.error();
    EXPECT_EQ(places.value().user_dir, c.user_dir);
    EXPECT_EQ(places.value().system_dirs, c.system_dirs);
  }
  // Failure happens only when neither a configuration home nor HOME is available.
  EXPECT_EQ(autostart_places(nullptr, nullptr, nullptr).error(),
            "cannot find your configuration folder: neither XDG_CONFIG_HOME nor HOME is set");
}

// A plain path stays unquoted. A path with a space is quoted. Inside quotes, $ and " get a
// backslash, and that backslash is doubled again, so the literal "\\\\$" stands for two
// backslashes before $. A % becomes %%, a newline is refused, and the hidden flag appends
// Hidden=true as the last line.
TEST(AutostartEntry, QuotesTheExecutableTheWayTheExecKeyWants) {
  struct Case {
    const char* executable;
    const char* exec_line;
  };
  for (const Case& c : {
           Case{"/usr/bin/kova", "Exec=/usr/bin/kova --background\n"},
           Case{"/opt/My Apps/kova", "Exec=\"/opt/My Apps/kova\" --background\n"},
           Case{"/opt/a$b\"c/kova", "Exec=\"/opt/a\\\\$b\\\\\"c/kova\" --background\n"},
           Case{"/opt/100%/kova", "Exec=\"/opt/100%%/kova\" --background\n"},
       }) {
    Result<std::string> entry = autostart_entry(c.executable, false);
    ASSERT_TRUE(entry.ok());
    EXPECT_NE(entry.value().find(c.exec_line), std::string::npos) << entry.value();
    EXPECT_EQ(entry.value().find("Hidden"), std::string::npos);
  }
  EXPECT_TRUE(autostart_entry("/usr/bin/kova", true).value().ends_with("Hidden=true\n"));
  EXPECT_FALSE(autostart_entry("/odd\npath/kova", false).ok());
}

class AutostartSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the random seed and the test name, so separate tests and runs do not
    // share a root. remove_all clears anything left over.
    root = fs::temp_directory_path() /
           ("kova-autostart-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    places = {.user_dir = root / "config/autostart",
              .system_dirs = {root / "local/autostart", root / "xdg/autostart"}};
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path user_entry() const { return places.user_dir / kAutostartEntryName; }
  std::string read_user_entry() const {
    std::ifstream in{user_entry()};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root;
  AutostartPlaces places;
};

// Turning on twice and off twice both succeed. No ".partial" file may be left beside the entry.
TEST_F(AutostartSwitch, OnWritesTheUserEntryAndOffRemovesIt) {
  ASSERT_TRUE(set_autostart(true, places, "/usr/bin/kova").ok());
  EXPECT_EQ(read_user_entry(), autostart_entry("/usr/bin/kova", false).value());
  ASSERT_TRUE(set_autostart(true, places, "/usr/bin/kova").ok());
  ASSERT_TRUE(set_autostart(false, places, "/usr/bin/kova").ok());
  EXPECT_FALSE(fs::exists(user_entry()));
  // Off twice is still off.
  EXPECT_TRUE(set_autostart(false, places, "/usr/bin/kova").ok());
  EXPECT_FALSE(fs::exists(places.user_dir / (std::string{kAutostartEntryName} + ".partial")));
}

// With a system entry present, off cannot just delete anything. It writes a user entry with
// Hidden=true to override the system one, and on rewrites that entry unhidden.
TEST_F(AutostartSwitch, OffHidesTheSystemEntryForThisUserAndOnLiftsThat) {
  fs::create_directories(places.system_dirs[1]);
  std::ofstream{places.system_dirs[1] / kAutostartEntryName} << "[Desktop Entry]\n";
  ASSERT_TRUE(set_autostart(false, places, "/usr/bin/kova").ok());
  EXPECT_EQ(read_user_entry(), autostart_entry("/usr/bin/kova", true).value());
  ASSERT_TRUE(set_autostart(true, places, "/usr/bin/kova").ok());
  EXPECT_EQ(read_user_entry(), autostart_entry("/usr/bin/kova", false).value());
}

// A regular file named "config" blocks creating config/autostart, and the error names the folder
// that could not be made.
TEST_F(AutostartSwitch, AFolderThatCannotBeMadeIsReported) {
  fs::create_directories(root);
  std::ofstream{root / "config"} << "a file where the folder should be";
  Outcome on = set_autostart(true, places, "/usr/bin/kova");
  ASSERT_FALSE(on.ok());
  EXPECT_NE(on.error().find("cannot create " + places.user_dir.string()), std::string::npos)
      << on.error();
}

}  // namespace
}  // namespace kova::host
