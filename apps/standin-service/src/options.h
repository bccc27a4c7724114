#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "context.h"

namespace kova {

struct Options {
  std::string host = "127.0.0.1";
  int port = 8000;
  std::filesystem::path dataDir;
  StandinSettings settings;
  bool showHelp = false;
};

// Reads the command line; a bad flag throws std::invalid_argument with a readable reason.
Options parseOptions(const std::vector<std::string>& arguments);
std::string usageText();
// $XDG_DATA_HOME/kova-standin when that is set, else ./.standin-data.
std::filesystem::path defaultDataDir();

}  // namespace kova
