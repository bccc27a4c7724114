#pragma once

#include <string>
#include <string_view>

namespace kova::host {

// Bytes read as UTF-8, every invalid sequence replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// The text without white space at either end.
std::string trim_whitespace(std::string_view text);

}  // namespace kova::host
