// The process entry: reads the command line, then hands over to the host on the GTK shell.

#include <iostream>
#include <string_view>

#include "host/app_config.hpp"
#include "host/desktop_features.hpp"
#include "host/start_up.hpp"
#include "shell/gtk/gtk_shell.hpp"

namespace {

constexpr std::string_view kUsage =
    "Usage: kova [--log-page-loads] [--automation]\n"
    "Kova desktop companion. Starts Kova, or brings the running Kova to the front.\n"
    "\n"
    "  --log-page-loads  print a line to stderr each time a window's page finishes loading\n"
    "  --automation      let WebDriver (WebKitWebDriver) drive Kova's windows\n"
    "  --version         print the version and exit\n"
    "  --help            print this help and exit\n"
    "\n"
    "The coaching service address is fixed when the UI is built (KOVA_SERVICE_URL).\n";

}  // namespace

int main(int argc, char** argv) {
  using kova::host::kova_identity;
  kova::shell::gtk::ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--version") {
      std::cout << kova_identity().product_name << ' ' << kova_identity().version << '\n';
      return 0;
    }
    if (argument == "--log-page-loads") {
      options.log_page_loads = true;
      continue;
    }
    if (argument == "--automation") {
      options.automation = true;
      continue;
    }
    std::cerr << "kova: unknown option " << argument << "\n" << kUsage;
    return 2;
  }

  const kova::host::AssetCatalog assets{kova::host::embedded_web_files()};
  auto context = kova::host::kova_app_context(assets, kova::host::embedded_icon_files());
  if (!context.ok()) {
    std::cerr << "kova: failed to build the application: " << context.error() << '\n';
    return 1;
  }
  kova::shell::gtk::GtkShell shell{options};
  try {
    return kova::host::run(shell, context.value(), [&](kova::host::Shell& builder) {
      kova::host::register_desktop_features(builder, context.value());
    });
  } catch (const kova::host::StartupError& error) {
    std::cerr << "kova: " << error.what() << '\n';
    return 1;
  }
}
