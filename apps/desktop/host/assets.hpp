#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "host/result.hpp"

namespace kova::host {

enum class Storage { raw, brotli };

// One file of the UI build, as the embedding step stored it in the executable.
struct EmbeddedFile {
  std::string_view path;  // relative to the app origin, no leading slash: "assets/index.js"
  Storage storage;
  std::size_t original_size;
  std::string_view data;
};

// A file ready to be served; `body` stays valid as long as the catalog that served it.
struct Asset {
  std::string_view path;
  std::string_view content_type;
  std::string_view cache_control;
  std::string_view body;
};

// The files served on the app origin. The table must be sorted by path.
class AssetCatalog {
 public:
  explicit AssetCatalog(std::span<const EmbeddedFile> files) : files_{files} {}

  // Maps a requested address (query and fragment ignored, percent-encoding decoded) to a file:
  // the path itself, the path + ".html", the path + "/index.html", then the start page.
  // Addresses that try to leave the embedded set ("..") are refused.
  Result<const EmbeddedFile*> lookup(std::string_view address) const;

  // lookup() followed by decompression, done once per file: later loads serve the same bytes.
  // Not thread-safe; the app scheme serves every request on the main thread.
  Result<Asset> load(std::string_view address) const;

 private:
  const EmbeddedFile* find_exact(std::string_view path) const;

  std::span<const EmbeddedFile> files_;
  mutable std::map<std::string_view, std::string> decoded_;
};

std::string_view content_type_for(std::string_view path);

// The build names every file under "assets/" after a hash of its content, so a web view may keep
// those for good; the start page and the unhashed images are asked for again each time.
std::string_view cache_control_for(std::string_view path);

// Restores a stored file's bytes.
Result<std::string> decode(const EmbeddedFile& file);

// The files of the UI build, written by the embedding step (defined in the generated source).
std::span<const EmbeddedFile> embedded_web_files();
// The application icon set (PNG), written by the same step.
std::span<const EmbeddedFile> embedded_icon_files();

}  // namespace kova::host
