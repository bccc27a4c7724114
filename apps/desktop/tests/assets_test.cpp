/*
 * Tests the embedded asset catalog. It checks how a page address is turned into a stored path,
 * with unknown addresses falling back to index.html, and which addresses are refused outright. It
 * also checks that Brotli entries are unpacked once and kept, while raw entries are served
 * straight from the table's own bytes, and covers the path-based cache and content-type rules. The
 * fixture is a small sorted table whose one Brotli entry is packed at run time by the brotli
 * helper.
 */
#include "host/assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <vector>

namespace kova::host {
namespace {

// Packs text into a buffer sized to the encoder's worst case, then trims the buffer to the length
// the encoder reports. A failed encode is recorded as a test failure rather than thrown.
std::string brotli(std::string_view text) {
  std::string packed(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  std::size_t packed_size = packed.size();
  const bool ok =
      BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                            text.size(), reinterpret_cast<const std::uint8_t*>(text.data()),
                            &packed_size, reinterpret_cast<std::uint8_t*>(packed.data()));
  EXPECT_TRUE(ok);
  // packed_size is in and out: it goes in as the buffer capacity and comes back as the number of
  // bytes written.
  packed.resize(packed_size);
  return packed;
}

constexpr std::string_view kStartPage = "<!doctype html><div id=\"root\"></div>";

// A small embedded set in the shape the embedding step writes: sorted, mostly compressed.
class EmbeddedSet : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so this exists before files_ is built from it.
  // catalog_ likewise comes after files_.
  const std::string packed_start_page_ = brotli(kStartPage);
  // Paths are in ascending order. For raw entries the size equals the data length; for the Brotli
  // entry it is the unpacked length of kStartPage.
  const std::vector<EmbeddedFile> files_{
      {"about.html", Storage::raw, 5, "about"},
      {"assets/x.js", Storage::raw, 2, "x;"},
      {"docs/index.html", Storage::raw, 4, "docs"},
      {"empty.txt", Storage::raw, 0, ""},
      {"favicon.svg", Storage::raw, 6, "<svg/>"},
      {"index.html", Storage::brotli, kStartPage.size(), packed_start_page_},
      {"with space.txt", Storage::raw, 5, "space"},
  };
  const AssetCatalog catalog_{files_};
};

// Query strings and fragments are ignored. "/about" finds about.html and "/docs" finds
// docs/index.html. Repeated slashes and "." segments collapse, and percent escapes are decoded
// before matching. Any address with no file, such as "/coach" or "/assets/missing.js", gets the
// start page.
TEST_F(EmbeddedSet, AddressesFindTheirFileOrFallBackToTheStartPage) {
  const struct {
    std::string_view address;
    std::string_view file;
  } cases[] = {
      {"", "index.html"},
      {"/", "index.html"},
      {"/index.html", "index.html"},
      {"index.html?desktopOverlay=lock", "index.html"},
      {"/index.html?desktopOverlay=focus#top", "index.html"},
      {"/coach", "index.html"},
      {"/goals", "index.html"},
      {"/settings/profile", "index.html"},
      {"/onboarding?step=2&edit=1", "index.html"},
      {"/assets/x.js", "assets/x.js"},
      {"/assets/x.js?v=1", "assets/x.js"},
      {"/assets/missing.js", "index.html"},
      {"/about", "about.html"},
      {"/docs", "docs/index.html"},
      {"/docs/", "docs/index.html"},
      {"//assets//./x.js", "assets/x.js"},
      {"/assets/%78.js", "assets/x.js"},
      {"/with%20space.txt", "with space.txt"},
      {"/empty.txt", "empty.txt"},
  };
  for (const auto& [address, file] : cases) {
    SCOPED_TRACE(address);
    Result<const EmbeddedFile*> found = catalog_.lookup(address);
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_EQ(found.value()->path, file);
  }
}

// Each address is refused: ".." segments, including percent-encoded ones in either case, ones
// joined by encoded slashes or backslashes, a bad or cut-off escape, and an encoded NUL. Both
// lookup and load refuse them.
TEST_F(EmbeddedSet, AddressesThatTryToLeaveTheSetOrAreMalformedAreRefused) {
  for (std::string_view address :
       {"/../etc/passwd", "/assets/../index.html", "..", "/%2e%2e/secret", "/assets/%2E%2E/x.js",
        "/a%2f..%2fb", "/a\\..\\b", "/%zz", "/trailing%4", "/nul%00.html"}) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(catalog_.lookup(address).ok());
    EXPECT_FALSE(catalog_.load(address).ok());
  }
}

TEST_F(EmbeddedSet, LoadDecompressesAndNamesTheContentType) {
  Result<Asset> page = catalog_.load("/goals");
  ASSERT_TRUE(page.ok()) << page.error();
  EXPECT_EQ(page.value().body, kStartPage);
  EXPECT_EQ(page.value().content_type, "text/html");

  Result<Asset> empty = catalog_.load("/empty.txt");
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_EQ(empty.value().body, "");
  EXPECT_EQ(empty.value().content_type, "text/plain");
}

// Both bodies share one data pointer, so the unpacked start page is held once and each load views
// it. The raw favicon body points into files_ itself.
TEST_F(EmbeddedSet, ACompressedFileIsDecompressedOnceAndRawFilesAreServedInPlace) {
  Result<Asset> first = catalog_.load("/index.html");
  Result<Asset> again = catalog_.load("/coach");
  ASSERT_TRUE(first.ok() && again.ok());
  EXPECT_EQ(again.value().body, kStartPage);
  EXPECT_EQ(again.value().body.data(), first.value().body.data());

  Result<Asset> raw = catalog_.load("/favicon.svg");
  ASSERT_TRUE(raw.ok());
  EXPECT_EQ(raw.value().body.data(), files_[4].data.data());
}

// A failed unpack is not remembered as success: the second load gives the same error again.
TEST(AssetCatalog, AFileThatFailsToDecompressFailsEveryTime) {
  const std::vector<EmbeddedFile> files{{"index.html", Storage::brotli, 10, "not brotli"}};
  const AssetCatalog catalog{files};
  for (int attempt = 0; attempt < 2; ++attempt) {
    Result<Asset> page = catalog.load("/");
    ASSERT_FALSE(page.ok());
    EXPECT_EQ(page.error(), "the embedded file index.html is damaged");
  }
}

// Only the cases under "assets/" get the year-long immutable header. "assetsx/" shows the prefix
// must end at the slash.
TEST(CacheControl, HashedBuildFilesAreKeptAndEverythingElseIsAskedForAgain) {
  const struct {
    std::string_view path;
    std::string_view cache_control;
  } cases[] = {
      {"assets/index-BkMCZCKP.js", "max-age=31536000, immutable"},
      {"assets/style-DRUImuSn.css", "max-age=31536000, immutable"},
      {"assets/inter-tight-latin-400-normal-iW8qmuJY.woff2", "max-age=31536000, immutable"},
      {"index.html", "no-cache"},
      {"favicon.svg", "no-cache"},
      {"brand-icons/strava.svg", "no-cache"},
      {"assetsx/index.js", "no-cache"},
  };
  for (const auto& [path, cache_control] : cases) {
    EXPECT_EQ(cache_control_for(path), cache_control) << path;
  }
}

// With no index.html in the table there is no fallback, so the error names the address that was
// asked for.
TEST(AssetCatalog, WithoutAStartPageAnUnknownAddressIsNotFound) {
  const std::vector<EmbeddedFile> files{{"assets/x.js", Storage::raw, 2, "x;"}};
  Result<const EmbeddedFile*> found = AssetCatalog{files}.lookup("/coach");
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error(), "no embedded file for /coach");
}

// decode checks the output against original_size, and "hello, hello, hello" is 19 bytes long. Half
// the packed bytes fail, and so do the claimed sizes 5 and 40. Only the exact 19 succeeds.
TEST(Decode, ADamagedOrMisSizedFileIsAnErrorNotGarbage) {
  const std::string packed = brotli("hello, hello, hello");
  EXPECT_FALSE(decode({"a.txt", Storage::brotli, 19, packed.substr(0, packed.size() / 2)}).ok());
  EXPECT_FALSE(decode({"a.txt", Storage::brotli, 5, packed}).ok());
  EXPECT_FALSE(decode({"a.txt", Storage::brotli, 40, packed}).ok());
  Result<std::string> whole = decode({"a.txt", Storage::brotli, 19, packed});
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole.value(), "hello, hello, hello");
}

// The type comes from the extension of the last path segment. "dir.v2/README" shows that a dot in
// a folder name does not count, and no extension gives application/octet-stream.
TEST(ContentType, FollowsTheExtension) {
  const struct {
    std::string_view path;
    std::string_view type;
  } cases[] = {
      {"index.html", "text/html"},
      {"assets/index-dCLOPEO9.js", "text/javascript"},
      {"assets/index.css", "text/css"},
      {"favicon.svg", "image/svg+xml"},
      {"brand-icons/garmin-connect.png", "image/png"},
      {"assets/inter-tight-latin-400-normal.woff2", "font/woff2"},
      {"assets/inter-tight-latin-400-normal.woff", "font/woff"},
      {"manifest.json", "application/json"},
      {"README", "application/octet-stream"},
      {"dir.v2/README", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) {
    EXPECT_EQ(content_type_for(path), type) << path;
  }
}

}  // namespace
}  // namespace kova::host
