#pragma once
// The 8-bit character set of stored data and of the screen (the PC's
// original one: box and line characters 179-218, arrows, the Enter symbol
// of 17, 196 and 217) and its mapping to and from Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zel {

char32_t to_unicode(std::uint8_t ch);
// The 8-bit character of a Unicode character; nothing when it has none.
std::optional<std::uint8_t> from_unicode(char32_t u);

// 8-bit text to UTF-8 for display and snapshots.
std::string to_utf8(std::string_view bytes);

std::string utf8_encode(char32_t u);
// Nothing when the text is not well-formed UTF-8.
std::optional<std::u32string> utf8_decode(std::string_view text);

}  // namespace zel
