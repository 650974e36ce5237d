/*
 * Checks that characters convert between the 8-bit code page and Unicode in both directions, and
 * that malformed UTF-8 decodes to no value instead of a partial string.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(Codepage, FrameArrowsAndEnterSymbolMapBothWays) {
  struct Case { std::uint8_t ch; char32_t u; };
  for (Case c : {Case{179, U'\u2502'}, Case{196, U'\u2500'}, Case{218, U'\u250C'}, Case{191, U'\u2510'},
                 Case{192, U'\u2514'}, Case{217, U'\u2518'}, Case{17, U'\u25C4'}, Case{24, U'\u2191'},
                 Case{26, U'\u2192'}, Case{'A', U'A'}, Case{130, U'\u00E9'}, Case{219, U'\u2588'}}) {
    EXPECT_EQ(to_unicode(c.ch), c.u) << int(c.ch);
    ASSERT_TRUE(from_unicode(c.u).has_value());
    EXPECT_EQ(*from_unicode(c.u), c.ch);
  }
  EXPECT_FALSE(from_unicode(U'\u4E2D').has_value());  // no 8-bit form
  EXPECT_EQ(to_utf8("\xDA\xC4\xBF"), "\u250C\u2500\u2510");
}

TEST(Codepage, Utf8DecodeRefusesBrokenText) {
  EXPECT_TRUE(utf8_decode("h\u00E9llo").has_value());
  // 0xC3 opens a two-byte sequence and the text ends before its second byte; 0xFF cannot begin a
  // sequence.
  EXPECT_FALSE(utf8_decode("\xC3").has_value());
  EXPECT_FALSE(utf8_decode("\xFFx").has_value());
}

}  // namespace
}  // namespace zel
