/*
 * Translates between 8-bit characters and Unicode, and between Unicode and UTF-8. Two tables give
 * the Unicode value of the low and high characters, while 32 to 126 stand for themselves. The
 * opposite direction searches a map built from the same tables, so a change to a table reaches
 * both. Text for output goes byte by byte through to_unicode and then append_utf8.
 */
#include "platform/codepage.h"

#include <array>
#include <unordered_map>

namespace zel {
namespace {

// Characters 1-31 as the PC text screen showed them (arrows, the Enter
// symbol, ...); character 0 is shown as a blank.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,
    0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4,
    0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192,
    0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Characters 128-255: accented letters, box and line characters, shades,
// Greek letters and mathematical signs.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA,
    0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6,
    0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC,
    0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC,
    0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B,
    0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518,
    0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0};

// Built at the first call and kept for the rest of the run; the initialisation of a local static
// runs once even when threads race for it.
const std::unordered_map<char32_t, std::uint8_t>& reverse_map() {
  static const auto map = [] {
    std::unordered_map<char32_t, std::uint8_t> m;
    // Starts at 1 because character 0 is shown as a blank, and a blank must come back as 32, not
    // 0.
    for (int i = 1; i < 32; ++i) m.emplace(kLow[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i));
    for (int i = 0; i < 128; ++i) m.emplace(kHigh[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(128 + i));
    m[U'\u2302'] = 127;  // the house sign of character 127
    return m;
  }();
  return map;
}

void append_utf8(std::string& out, char32_t u) {
  // The size of the value picks a length of one to four bytes: the first byte carries the length
  // mark and the top bits, each later one six bits. U+2302 takes the third branch and becomes E2
  // 8C 82.
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace

char32_t to_unicode(std::uint8_t ch) {
  if (ch == 0) return U' ';
  if (ch < 32) return kLow[ch];
  if (ch == 127) return U'\u2302';
  if (ch < 128) return ch;
  return kHigh[static_cast<std::size_t>(ch - 128)];
}

std::optional<std::uint8_t> from_unicode(char32_t u) {
  // Code 127 is left to the map, which has no entry for it: character 127 is reached through
  // U+2302 instead.
  if (u >= 32 && u < 127) return static_cast<std::uint8_t>(u);
  auto it = reverse_map().find(u);
  if (it == reverse_map().end()) return std::nullopt;
  return it->second;
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The cast keeps bytes from 128 up positive where char is signed; to_unicode uses them as a
  // table index.
  for (char c : bytes) append_utf8(out, to_unicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string utf8_encode(char32_t u) {
  std::string out;
  append_utf8(out, u);
  return out;
}

std::optional<std::u32string> utf8_decode(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    // The leading bits tell how many bytes follow; a continuation byte (10xxxxxx) in this place
    // gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
    // text is refused before it is read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    // The mask strips the length mark: 0x1F for one following byte, 0x0F for two, 0x07 for three.
    char32_t u = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((c >> 6) != 2) return std::nullopt;
      u = (u << 6) | (c & 0x3F);
    }
    out.push_back(u);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace zel
