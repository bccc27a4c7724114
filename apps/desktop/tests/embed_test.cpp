// The embedding step run over tests/embed_fixture: the generated table gives every file back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "host/assets.hpp"

namespace kova::host {

// Returns the generated table for the fixture folder.
std::span<const EmbeddedFile> embedded_fixture_files();

namespace {

namespace fs = std::filesystem;

// Reads every regular file under the fixture folder in binary mode, keyed by its path relative to
// the root with forward slashes, the same form the table uses.
std::map<std::string, std::string> files_on_disk() {
  std::map<std::string, std::string> files;
  const fs::path root{KOVA_EMBED_FIXTURE_DIR};
  for (const auto& entry : fs::recursive_directory_iterator{root}) {
    if (entry.is_regular_file()) {
      std::ifstream in{entry.path(), std::ios::binary};
      files[entry.path().lexically_relative(root).generic_string()] = {
          std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
    }
  }
  return files;
}

// Linear search by exact path. A missing path throws out_of_range with the path, which fails the
// calling test.
const EmbeddedFile& stored(std::string_view path) {
  for (const EmbeddedFile& file : embedded_fixture_files()) {
    if (file.path == path) return file;
  }
  throw std::out_of_range{std::string{path}};
}

TEST(EmbeddedFiles, EveryFileComesBackIntactThroughTheLookup) {
  const auto on_disk = files_on_disk();
  const AssetCatalog catalog{embedded_fixture_files()};
  // Equal counts, plus every file on disk being found, mean the table holds nothing extra.
  ASSERT_EQ(embedded_fixture_files().size(), on_disk.size());
  for (const auto& [path, content] : on_disk) {
    SCOPED_TRACE(path);
    Result<Asset> asset = catalog.load("/" + path);
    ASSERT_TRUE(asset.ok()) << asset.error();
    EXPECT_EQ(asset.value().path, path);
    EXPECT_EQ(asset.value().body, content);
  }
}

// Strict less-than also rules out duplicate paths.
TEST(EmbeddedFiles, TheTableIsSortedSoTheLookupCanSearchIt) {
  const auto files = embedded_fixture_files();
  for (std::size_t i = 1; i < files.size(); ++i) {
    EXPECT_LT(files[i - 1].path, files[i].path);
  }
}

// index.html must pack below a quarter of its size, the one-byte x.txt stays raw, and the empty
// file has size 0 and no data.
TEST(EmbeddedFiles, CompressesWhatShrinksAndStoresTheRestAsItIs) {
  const EmbeddedFile& page = stored("index.html");
  EXPECT_EQ(page.storage, Storage::brotli);
  EXPECT_LT(page.data.size(), page.original_size / 4);

  const EmbeddedFile& tiny = stored("x.txt");
  EXPECT_EQ(tiny.storage, Storage::raw);
  EXPECT_EQ(tiny.data, "x");

  const EmbeddedFile& empty = stored("assets/empty.js");
  EXPECT_EQ(empty.original_size, 0U);
  EXPECT_TRUE(empty.data.empty());
}

}  // namespace
}  // namespace kova::host
