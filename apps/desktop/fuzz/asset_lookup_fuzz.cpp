// Any address a page can ask the app scheme for, against a small embedded file set.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/assets.hpp"

namespace kova::host {
std::span<const EmbeddedFile> embedded_fixture_files();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kova::host::AssetCatalog catalog{kova::host::embedded_fixture_files()};
  const std::string_view address{reinterpret_cast<const char*>(data), size};
  kova::host::Result<kova::host::Asset> asset = catalog.load(address);
  if (asset.ok()) {
    (void)kova::host::content_type_for(asset.value().path);
  }
  return 0;
}
