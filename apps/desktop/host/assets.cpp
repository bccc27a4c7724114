/*
 * Serves the embedded UI files to the app scheme. An address is cut at "?" or "#",
 * percent-decoded, split into segments and normalised, then tried against the sorted table by
 * binary search in a fixed fallback order. load decompresses Brotli entries on first use and
 * caches them in decoded_ under the table's own path, so Asset::body points either into that cache
 * or straight into the table. content_type_for and cache_control_for choose the headers from the
 * path alone.
 */
#include "host/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace kova::host {
namespace {

constexpr std::string_view kStartPage = "index.html";

// Both letter cases count as hex digits; any other character gives nullopt.
std::optional<int> hex_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return std::nullopt;
}

Result<std::string> percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded.push_back(text[i]);
      continue;
    }
    // Both digits must be present and valid: "%4" at the end of the text or "%zz" fails, while
    // "%41" gives 4*16+1 = 65, 'A', and i skips over the two digits.
    std::optional<int> high = i + 2 < text.size() ? hex_value(text[i + 1]) : std::nullopt;
    std::optional<int> low = i + 2 < text.size() ? hex_value(text[i + 2]) : std::nullopt;
    if (!high || !low) {
      return Result<std::string>::failure("malformed percent-encoding in the address");
    }
    decoded.push_back(static_cast<char>(*high * 16 + *low));
    i += 2;
  }
  return decoded;
}

// The path relative to the origin with "." and empty segments dropped; ".." is refused rather
// than resolved, so no address can reach outside the embedded set.
Result<std::string> normalise(std::string_view address) {
  // With neither character present find_first_of gives npos, and substr(0, npos) keeps the whole
  // address.
  address = address.substr(0, address.find_first_of("?#"));
  Result<std::string> decoded = percent_decode(address);
  if (!decoded.ok()) {
    return decoded;
  }
  std::string normalised;
  std::string_view rest = decoded.value();
  // Decoding comes before splitting, so "%2F" also acts as a separator. Example: "/./a//b/"
  // becomes "a/b", while "a/../b" fails instead of becoming "b". A NUL or a backslash in any
  // segment fails too, including one that came from "%00" or "%5C".
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") {
      continue;
    }
    if (segment == ".." || segment.find('\0') != std::string_view::npos ||
        segment.find('\\') != std::string_view::npos) {
      return Result<std::string>::failure("the address leaves the app's files");
    }
    if (!normalised.empty()) {
      normalised.push_back('/');
    }
    normalised.append(segment);
  }
  return normalised;
}

// Only a dot in the last segment counts: "a.b/c" has none, "x.tar.gz" gives "gz" and "file." gives
// an empty extension.
std::string_view extension_of(std::string_view path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return {};
  }
  return path.substr(dot + 1);
}

}  // namespace

// Relies on files_ being sorted by the same string_view ordering; lower_bound returns the first
// entry not less than path, which must still match exactly.
const EmbeddedFile* AssetCatalog::find_exact(std::string_view path) const {
  auto found = std::lower_bound(
      files_.begin(), files_.end(), path,
      [](const EmbeddedFile& file, std::string_view wanted) { return file.path < wanted; });
  return found != files_.end() && found->path == path ? &*found : nullptr;
}

Result<const EmbeddedFile*> AssetCatalog::lookup(std::string_view address) const {
  Result<std::string> path = normalise(address);
  if (!path.ok()) {
    return Result<const EmbeddedFile*>::failure(path.error());
  }
  const std::string& name = path.value();
  std::vector<std::string> candidates;
  // An empty normalised path, from "" or "/", goes straight to the start page. "settings" tries
  // settings, settings.html, settings/index.html, then index.html. Because the start page is
  // always the last candidate, an unknown path still succeeds whenever index.html is embedded.
  if (!name.empty()) {
    candidates = {name, name + ".html", name + "/index.html"};
  }
  candidates.emplace_back(kStartPage);
  for (const std::string& candidate : candidates) {
    if (const EmbeddedFile* file = find_exact(candidate)) {
      return file;
    }
  }
  return Result<const EmbeddedFile*>::failure("no embedded file for " + std::string{address});
}

Result<Asset> AssetCatalog::load(std::string_view address) const {
  Result<const EmbeddedFile*> found = lookup(address);
  if (!found.ok()) {
    return Result<Asset>::failure(found.error());
  }
  const EmbeddedFile& file = *found.value();
  std::string_view body = file.data;
  // Raw files are served straight from the table without a copy.
  if (file.storage == Storage::brotli) {
    auto decoded = decoded_.find(file.path);
    if (decoded == decoded_.end()) {
      Result<std::string> restored = decode(file);
      if (!restored.ok()) {
        return Result<Asset>::failure(restored.error());
      }
      // The key is the table's own path view, which lives as long as the table. A file that fails
      // to decode is not cached, so every later load tries it again.
      decoded = decoded_.emplace(file.path, std::move(restored.value())).first;
    }
    body = decoded->second;
  }
  return Asset{.path = file.path,
               .content_type = content_type_for(file.path),
               .cache_control = cache_control_for(file.path),
               .body = body};
}

std::string_view content_type_for(std::string_view path) {
  // Matching is exact and case-sensitive: "PNG" is not found and falls through to
  // application/octet-stream.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {"html", "text/html"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"css", "text/css"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"webp", "image/webp"},
      {"ico", "image/x-icon"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"txt", "text/plain"},
      {"wasm", "application/wasm"},
  }};
  const std::string_view extension = extension_of(path);
  for (const auto& [known, type] : kTypes) {
    if (known == extension) {
      return type;
    }
  }
  return "application/octet-stream";
}

std::string_view cache_control_for(std::string_view path) {
  // One year, immutable, for files under "assets/"; every other path, the start page included,
  // gets no-cache.
  return path.starts_with("assets/") ? "max-age=31536000, immutable" : "no-cache";
}

Result<std::string> decode(const EmbeddedFile& file) {
  if (file.storage == Storage::raw) {
    return std::string{file.data};
  }
  // The output buffer is exactly the recorded original size, so a stream that would decode to more
  // fails, and one that decodes to fewer bytes is caught by the size comparison below.
  std::string body(file.original_size, '\0');
  std::size_t decoded_size = body.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      file.data.size(), reinterpret_cast<const std::uint8_t*>(file.data.data()), &decoded_size,
      reinterpret_cast<std::uint8_t*>(body.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != file.original_size) {
    return Result<std::string>::failure("the embedded file " + std::string{file.path} +
                                        " is damaged");
  }
  return body;
}

}  // namespace kova::host
