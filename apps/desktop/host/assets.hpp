#pragma once

#include <cstddef>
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

// A file ready to be served.
struct Asset {
  std::string_view path;
  std::string_view content_type;
  std::string body;
};

// The files served on the app origin. The table must be sorted by path.
class AssetCatalog {
 public:
  explicit AssetCatalog(std::span<const EmbeddedFile> files) : files_{files} {}

  // Maps a requested address (query and fragment ignored, percent-encoding decoded) to a file:
  // the path itself, the path + ".html", the path + "/index.html", then the start page.
  // Addresses that try to leave the embedded set ("..") are refused.
  Result<const EmbeddedFile*> lookup(std::string_view address) const;

  // lookup() followed by decompression.
  Result<Asset> load(std::string_view address) const;

 private:
  const EmbeddedFile* find_exact(std::string_view path) const;

  std::span<const EmbeddedFile> files_;
};

std::string_view content_type_for(std::string_view path);

// Restores a stored file's bytes.
Result<std::string> decode(const EmbeddedFile& file);

// The files of the UI build, written by the embedding step (defined in the generated source).
std::span<const EmbeddedFile> embedded_web_files();
// The application icon set (PNG), written by the same step.
std::span<const EmbeddedFile> embedded_icon_files();

}  // namespace kova::host
