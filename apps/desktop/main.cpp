// The process entry: reads the command line, then hands over to the host on the GTK shell.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "host/app_config.hpp"
#include "host/autostart.hpp"
#include "host/desktop_features.hpp"
#include "host/start_up.hpp"
#include "shell/gtk/gtk_shell.hpp"

namespace {

// Printed for --help and after every usage error, which exits with 2.
constexpr std::string_view kUsage =
    "Usage: kova [--background] [--log-page-loads] [--automation]\n"
    "       kova --autostart on|off\n"
    "Kova desktop companion. Starts Kova, or brings the running Kova to the front.\n"
    "\n"
    "  --background      start in the tray with the main window hidden (as at login)\n"
    "  --autostart on    start Kova in the tray at every login, then exit\n"
    "  --autostart off   no longer start Kova at login, then exit\n"
    "  --log-page-loads  print a line to stderr each time a window's page finishes loading\n"
    "  --automation      let WebDriver (WebKitWebDriver) drive Kova's windows\n"
    "  --version         print the version and exit\n"
    "  --help            print this help and exit\n"
    "\n"
    "The coaching service address is fixed when the UI is built (KOVA_SERVICE_URL).\n";

// Writes or removes the user's login entry for this very executable.
int switch_autostart(bool on) {
  std::error_code error;
  // /proc/self/exe resolves to the running executable, so the login entry names this binary; the
  // error code is filled in instead of throwing.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::cerr << "kova: cannot find the kova executable: " << error.message() << '\n';
    return 1;
  }
  // Any of the three variables may be unset, and getenv then passes null; autostart_places decides
  // what that means.
  auto places = kova::host::autostart_places(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                                             std::getenv("XDG_CONFIG_DIRS"));
  // A failure to work out the places is folded into the same Outcome, so one path prints the error
  // and returns 1.
  const kova::host::Outcome done = places.ok()
                                       ? kova::host::set_autostart(on, places.value(), executable)
                                       : kova::host::Outcome::failure(places.error());
  if (!done.ok()) {
    std::cerr << "kova: " << done.error() << '\n';
    return 1;
  }
  std::cout << (on ? "Kova will start in the tray at login.\n"
                   : "Kova will no longer start at login.\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using kova::host::kova_identity;
  // Shell options and the start mode are gathered from every argument before anything starts.
  kova::shell::gtk::ShellOptions options;
  kova::host::StartMode mode = kova::host::StartMode::window;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // --help and --version end the program at once, wherever they appear.
    if (argument == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--version") {
      std::cout << kova_identity().product_name << ' ' << kova_identity().version << '\n';
      return 0;
    }
    if (argument == "--autostart") {
      // The value is the next argument; with none it is empty and rejected, so "kova --autostart"
      // alone exits with 2.
      const std::string_view value = i + 1 < argc ? argv[i + 1] : "";
      if (value != "on" && value != "off") {
        std::cerr << "kova: --autostart takes on or off\n" << kUsage;
        return 2;
      }
      // Autostart never starts the application, and arguments after its value are not read.
      return switch_autostart(value == "on");
    }
    if (argument == "--background") {
      // Background goes to both the host, which hides the main window, and the GTK shell.
      mode = kova::host::StartMode::background;
      options.background = true;
      continue;
    }
    if (argument == "--log-page-loads") {
      options.log_page_loads = true;
      continue;
    }
    if (argument == "--automation") {
      options.automation = true;
      continue;
    }
    // Any other argument, including a stray value, stops with usage code 2.
    std::cerr << "kova: unknown option " << argument << "\n" << kUsage;
    return 2;
  }

  // The catalog lives on main's stack until run returns; the shell is declared after it and
  // destroyed first, so the catalog outlives the web context as the scheme handler requires.
  const kova::host::AssetCatalog assets{kova::host::embedded_web_files()};
  // Failure to assemble the context is reported like a build failure and exits with 1.
  auto context = kova::host::kova_app_context(assets, kova::host::embedded_icon_files());
  if (!context.ok()) {
    std::cerr << "kova: failed to build the application: " << context.error() << '\n';
    return 1;
  }
  kova::shell::gtk::GtkShell shell{options};
  try {
    return kova::host::run(
        shell, context.value(),
        [&](kova::host::Shell& builder) {
          // The lambda captures the context by reference; it is called inside run, while the
          // context still lives.
          kova::host::register_desktop_features(builder, context.value());
        },
        mode);
  } catch (const kova::host::StartupError& error) {
    std::cerr << "kova: " << error.what() << '\n';
    return 1;
  }
}
