/*
 * Builds the fixed description the shell starts from: the identity, one main window labelled
 * kMainWindowLabel that opens index.html, and the embedded icons decoded to PNG bytes.
 * kova_app_context keeps only a pointer to the catalog, so the catalog must outlive the returned
 * context.
 */
#include "host/app_config.hpp"

namespace kova::host {

AppIdentity kova_identity() {
  return {
      .product_name = "Kova",
      .version = "0.1.0",
      .identifier = "com.kova.desktop",
      .description = "Kova desktop companion",
  };
}

WindowDescription main_window_description() {
  return {
      .label = std::string{kMainWindowLabel},
      .content = "index.html",
      .title = "Kova",
      .size = {1180, 820},
      .min_size = Size{960, 680},
      .centred = true,
      .resizable = true,
      .decorations = true,
      .fullscreen = false,
      .always_on_top = false,
      .visible = true,
      .focused = true,
      .background = {244, 248, 247, 255},
  };
}

Result<AppContext> kova_app_context(const AssetCatalog& assets,
                                    std::span<const EmbeddedFile> icons) {
  AppContext context{
      .identity = kova_identity(),
      .windows = {main_window_description()},
      .assets = &assets,
      .window_icons = {},
  };
  // The first icon that fails to decode fails the whole context, and the error names that icon's
  // path; icons that decode keep their table order.
  for (const EmbeddedFile& icon : icons) {
    Result<std::string> png = decode(icon);
    if (!png.ok()) {
      return Result<AppContext>::failure("icon " + std::string{icon.path} + ": " + png.error());
    }
    context.window_icons.push_back(std::move(png.value()));
  }
  return context;
}

}  // namespace kova::host
