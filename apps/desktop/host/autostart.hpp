#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/result.hpp"

namespace kova::host {

// The login entry's file name, the same in the user's folder and in the system's.
inline constexpr std::string_view kAutostartEntryName = "com.kova.desktop.desktop";

// The XDG autostart folders: the user's, and the system's in order of preference.
struct AutostartPlaces {
  std::filesystem::path user_dir;
  std::vector<std::filesystem::path> system_dirs;
};

// From XDG_CONFIG_HOME (else HOME/.config) and XDG_CONFIG_DIRS (else /etc/xdg); null means unset.
Result<AutostartPlaces> autostart_places(const char* config_home, const char* home,
                                         const char* config_dirs);

// The user's login entry that starts `executable` in the tray; `hidden` marks it as switched off.
Result<std::string> autostart_entry(const std::filesystem::path& executable, bool hidden);

// Starting at login on: writes the user's entry. Off: removes it, or, when the system starts Kova
// for everyone, overrides that entry with a hidden one of the same name.
Outcome set_autostart(bool on, const AutostartPlaces& places,
                      const std::filesystem::path& executable);

}  // namespace kova::host
