/*
 * Decodes bytes as UTF-8 one sequence at a time: each well-formed sequence is copied as it is, and
 * each byte that starts none is replaced by U+FFFD on its own; trimming strips ASCII white space.
 */
#include "host/text.hpp"

#include <cstdint>

namespace kova::host {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 if there is none.
std::size_t valid_sequence_length(std::string_view bytes) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80U) {
    return 1;
  }
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  // These lead ranges leave out C0, C1 and F5 and above, which can never start a valid sequence.
  if (lead >= 0xC2U && lead <= 0xDFU) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0U && lead <= 0xEFU) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0U && lead <= 0xF4U) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) {
    return 0;
  }
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
  // example, E2 82 AC builds 0x20AC, which is three bytes long.
  std::uint32_t code_point = lead & (0xFFU >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(byte(i))) {
      return 0;
    }
    code_point = (code_point << 6U) | (byte(i) & 0x3FU);
  }
  bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  // Overlong forms fall below `lowest`: E0 80 80 decodes to 0, which is under 0x800, and is
  // rejected, as is ED A0 80, a surrogate.
  return code_point < lowest || code_point > 0x10FFFF || surrogate ? 0 : length;
}

bool is_whitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    std::size_t length = valid_sequence_length(bytes);
    if (length == 0) {
      text.append(kReplacement);
      // Only one byte is skipped, so a truncated "\xE2\x82" yields two replacements, since the
      // stray continuation byte fails as a lead too.
      length = 1;
    } else {
      text.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return text;
}

std::string trim_whitespace(std::string_view text) {
  // Only the six ASCII white-space characters count; other Unicode spaces stay.
  while (!text.empty() && is_whitespace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_whitespace(text.back())) {
    text.remove_suffix(1);
  }
  return std::string{text};
}

}  // namespace kova::host
