#pragma once

#include <string_view>

#include "host/shell.hpp"

namespace kova::host {

inline constexpr std::string_view kMainWindowLabel = "main";
// Every window shows pages of this one origin, served from the embedded files.
inline constexpr std::string_view kAppScheme = "kova";
inline constexpr std::string_view kAppOrigin = "kova://localhost";

AppIdentity kova_identity();
WindowDescription main_window_description();

// The identity, the main window and the embedded files and icons, ready for Shell::build.
Result<AppContext> kova_app_context(const AssetCatalog& assets,
                                    std::span<const EmbeddedFile> icons);

}  // namespace kova::host
