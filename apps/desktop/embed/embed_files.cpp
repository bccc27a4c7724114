// Build step: writes a C++ source that holds every file under a directory, Brotli-compressed where
// that makes it smaller, as a table sorted by path for kova::host::AssetCatalog.
//
//   kova_embed <function name> <directory> <output.cpp>

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One file as it goes into the generated table: data holds the Brotli bytes when compressed is
// true and the original bytes otherwise, while original_size is always the unpacked size that the
// decoder later sizes its buffer from.
struct StoredFile {
  std::string path;
  std::size_t original_size = 0;
  bool compressed = false;
  std::string data;
};

std::string read_file(const fs::path& path) {
  std::ifstream in{path, std::ios::binary};
  if (!in) {
    throw std::runtime_error{"cannot read " + path.string()};
  }
  // Reads the whole file in binary mode, so bytes and line endings come through unchanged.
  return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

// Tiny and already-compressed files can grow under Brotli; those are stored as they are.
StoredFile store(std::string path, const std::string& content) {
  // data starts as a copy of the content, so every path that skips compression stores the raw
  // bytes.
  StoredFile stored{.path = std::move(path), .original_size = content.size(), .data = content};
  // An empty file is never compressed; generate writes {} as its data.
  if (content.empty()) {
    return stored;
  }
  // The buffer has Brotli's worst-case size for this input, so the encoder cannot run out of room;
  // packed_size goes in as the capacity and comes back as the length used.
  std::string packed(BrotliEncoderMaxCompressedSize(content.size()), '\0');
  std::size_t packed_size = packed.size();
  // Compression is kept only when strictly smaller: a 100-byte file that packs to 100 or 104 bytes
  // stays raw.
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            content.size(), reinterpret_cast<const std::uint8_t*>(content.data()),
                            &packed_size, reinterpret_cast<std::uint8_t*>(packed.data())) &&
      packed_size < content.size()) {
    packed.resize(packed_size);
    stored.compressed = true;
    stored.data = std::move(packed);
  }
  return stored;
}

std::vector<StoredFile> collect(const fs::path& directory) {
  std::vector<StoredFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator{directory}) {
    if (entry.is_regular_file()) {
      files.push_back(store(entry.path().lexically_relative(directory).generic_string(),
                            read_file(entry.path())));
    }
  }
  // Directory iteration order is unspecified, and AssetCatalog binary-searches the table with the
  // same < ordering on paths, so this sort is required.
  std::sort(files.begin(), files.end(),
            [](const StoredFile& a, const StoredFile& b) { return a.path < b.path; });
  return files;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Only quote and backslash are escaped; every other character goes through as it is.
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

std::string generate(const std::string& function_name, const std::vector<StoredFile>& files) {
  std::ostringstream out;
  out << "// Written by kova_embed at build time.\n#include <cstdint>\n#include <span>\n\n"
      << "#include \"host/assets.hpp\"\n\nnamespace {\n";
  // Arrays are named by their index in the sorted list, and the second loop uses the same index to
  // refer back to them.
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Empty files get no array, since C++ allows no arrays of length zero.
    if (files[i].data.empty()) continue;
    out << "const unsigned char kData" << i << "[] = {";
    for (std::size_t b = 0; b < files[i].data.size(); ++b) {
      // Each byte is written as unsigned decimal followed by a comma, with a new line every 24
      // bytes; the cast through uint8_t keeps bytes above 127 from printing as negative numbers.
      out << (b % 24 == 0 ? "\n" : "")
          << static_cast<unsigned>(static_cast<std::uint8_t>(files[i].data[b])) << ',';
    }
    out << "};\n";
  }
  out << "}  // namespace\n\nnamespace kova::host {\n\nstd::span<const EmbeddedFile> "
      << function_name << "() {\n  static const EmbeddedFile kFiles[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const StoredFile& file = files[i];
    out << "      {" << quoted(file.path) << ", "
        << (file.compressed ? "Storage::brotli" : "Storage::raw") << ", " << file.original_size
        << ", ";
    if (file.data.empty()) {
      out << "{}";
    } else {
      out << "{reinterpret_cast<const char*>(kData" << i << "), sizeof kData" << i << "}";
    }
    out << "},\n";
  }
  out << "  };\n  return kFiles;\n}\n\n}  // namespace kova::host\n";
  return out.str();
}

// Rewrites the output only when it changed, so an unchanged UI build recompiles nothing.
void write_if_changed(const fs::path& output, const std::string& text) {
  // When the text matches, the file and its timestamp stay untouched.
  if (fs::exists(output) && read_file(output) == text) {
    return;
  }
  // The text goes to a sibling .tmp file that is then renamed, so a run that stops midway leaves
  // no partial output under the real name.
  const fs::path temporary = output.string() + ".tmp";
  std::ofstream{temporary, std::ios::binary} << text;
  fs::rename(temporary, output);
}

}  // namespace

// Exit code 2 for a wrong argument count, 1 for an empty directory or any thrown error, 0
// otherwise.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: kova_embed <function name> <directory> <output.cpp>\n";
    return 2;
  }
  try {
    const std::vector<StoredFile> files = collect(argv[2]);
    // A directory without regular files fails instead of producing an empty table.
    if (files.empty()) {
      std::cerr << "kova_embed: " << argv[2] << " holds no files\n";
      return 1;
    }
    write_if_changed(argv[3], generate(argv[1], files));
  } catch (const std::exception& error) {
    std::cerr << "kova_embed: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
