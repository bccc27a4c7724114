/*
 * Manages the XDG login entry that starts the program in the tray. autostart_places resolves the
 * user folder and the system folders from the environment values passed in, autostart_entry builds
 * the desktop-entry text with an escaped Exec line, and set_autostart either removes the user's
 * entry or writes one. The written entry is marked hidden when switching off has to override a
 * system entry of the same name. Every write goes through a partial file and a rename.
 */
#include "host/autostart.hpp"

#include <fstream>
#include <system_error>

namespace kova::host {
namespace {

bool is_absolute_path(const char* value) { return value != nullptr && value[0] == '/'; }

// The Exec key gives blanks, quotes and a few more characters a meaning of their own: such a path
// is quoted, and the key's own escapes apply on top.
Result<std::string> exec_argument(const std::string& path) {
  // Newline, return and tab are refused rather than escaped.
  if (path.find_first_of("\n\r\t") != std::string::npos) {
    return Result<std::string>::failure("the path of kova holds a control character: " + path);
  }
  constexpr std::string_view kReserved = " \"'\\><~|&;$*?#()`%=";
  std::string argument;
  if (path.find_first_of(kReserved) == std::string::npos) {
    argument = path;
  } else {
    argument = "\"";
    for (char c : path) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') {
        argument += '\\';
      }
      argument += c;
    }
    argument += '"';
  }
  // This second pass doubles every backslash and percent sign, including those added by quoting:
  // the path /a\b becomes "/a\\b" after quoting and "/a\\\\b" in the file.
  std::string value;
  for (char c : argument) {
    if (c == '\\') {
      value += "\\\\";
    } else if (c == '%') {
      value += "%%";
    } else {
      value += c;
    }
  }
  return value;
}

// Written beside the entry, then renamed over it, so a session starting meanwhile never reads half.
Outcome write_entry(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  // Succeeds without change when the folder already exists.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    return Outcome::failure("cannot create " + file.parent_path().string() + ": " +
                            error.message());
  }
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out{partial, std::ios::binary | std::ios::trunc};
    out << text;
    // Closing before the check makes a failed flush count as a failed write.
    out.close();
    if (!out) {
      std::filesystem::remove(partial, error);
      return Outcome::failure("cannot write " + file.string());
    }
  }
  // On failure the partial file is removed so nothing is left beside the entry.
  std::filesystem::rename(partial, file, error);
  if (error) {
    std::filesystem::remove(partial, error);
    return Outcome::failure("cannot write " + file.string() + ": " + error.message());
  }
  return Outcome::success();
}

// An entry in any one system folder is enough; an error while checking counts as absent.
bool system_starts_kova(const AutostartPlaces& places) {
  for (const std::filesystem::path& dir : places.system_dirs) {
    std::error_code error;
    if (std::filesystem::exists(dir / kAutostartEntryName, error)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Result<AutostartPlaces> autostart_places(const char* config_home, const char* home,
                                         const char* config_dirs) {
  AutostartPlaces places;
  // Relative values are invalid by the XDG rules and are ignored.
  if (is_absolute_path(config_home)) {
    places.user_dir = std::filesystem::path{config_home} / "autostart";
  } else if (is_absolute_path(home)) {
    places.user_dir = std::filesystem::path{home} / ".config" / "autostart";
  } else {
    return Result<AutostartPlaces>::failure(
        "cannot find your configuration folder: neither XDG_CONFIG_HOME nor HOME is set");
  }
  std::string dirs = config_dirs != nullptr ? config_dirs : "";
  std::size_t start = 0;
  // The <= comparison visits the last piece as well, and the single empty piece of an empty list.
  // "/usr/share:relative::/etc" gives /usr/share/autostart and /etc/autostart, skipping the
  // relative and the empty pieces.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) {
      end = dirs.size();
    }
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/') {
      places.system_dirs.push_back(std::filesystem::path{dir} / "autostart");
    }
    start = end + 1;
  }
  // With no absolute system folder given, the XDG default /etc/xdg/autostart is used.
  if (places.system_dirs.empty()) {
    places.system_dirs.emplace_back("/etc/xdg/autostart");
  }
  return places;
}

Result<std::string> autostart_entry(const std::filesystem::path& executable, bool hidden) {
  Result<std::string> exec = exec_argument(executable.string());
  if (!exec.ok()) {
    return exec;
  }
  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Kova\n"
      "Comment=Kova desktop companion, started in the tray\n"
      "Icon=com.kova.desktop\n"
      "Exec=" +
      exec.value() +
      " --background\n"
      "Terminal=false\n"
      "NoDisplay=true\n";
  if (hidden) {
    entry += "Hidden=true\n";
  }
  return entry;
}

Outcome set_autostart(bool on, const AutostartPlaces& places,
                      const std::filesystem::path& executable) {
  const std::filesystem::path user_entry = places.user_dir / kAutostartEntryName;
  // Off with no system entry: removing the user's file is enough. remove with an error code
  // reports a missing file by returning false without setting the error, so an entry that was
  // never there counts as success.
  if (!on && !system_starts_kova(places)) {
    std::error_code error;
    std::filesystem::remove(user_entry, error);
    return error ? Outcome::failure("cannot remove " + user_entry.string() + ": " + error.message())
                 : Outcome::success();
  }
  // on=true writes a visible entry; reaching here with on=false means a system folder starts the
  // program, so a Hidden=true entry of the same name is written in the user's folder.
  Result<std::string> entry = autostart_entry(executable, !on);
  return entry.ok() ? write_entry(user_entry, entry.value()) : Outcome::failure(entry.error());
}

}  // namespace kova::host
