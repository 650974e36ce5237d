/*
 * Pins how numbers turn into text or bytes and back: reals around the edge between plain and
 * exponent form, text read up to its first misfit, and two-byte integers out to both ends of their
 * range.
 */
#include "shared/state/convert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zel {
namespace {

TEST(Convert, IntegersHaveASignPlaceAndPrintWithATrailingBlank) {
  EXPECT_EQ(int_text(7), " 7");
  EXPECT_EQ(int_text(-7), "-7");
  EXPECT_EQ(int_text(0), " 0");
  EXPECT_EQ(int_print(12), " 12 ");
  EXPECT_EQ(int_print(-32768), "-32768 ");
}

// Seven digits are the limit on both sides of the point: 1234567 prints whole but 12345678 rounds
// to 1.234568E+07; 1e-7 just fits in seven places, while 1.5e-7 would need eight and takes the
// exponent form.
TEST(Convert, SingleRealsAsThePlatformPrintedThem) {
  struct Case { float v; const char* text; };
  for (Case c : {Case{0, " 0"}, Case{1, " 1"}, Case{-1.5f, "-1.5"}, Case{.5f, " .5"}, Case{-.25f, "-.25"},
                 Case{1234567, " 1234567"}, Case{12345678, " 1.234568E+07"}, Case{1e7f, " 1E+07"},
                 Case{1e-7f, " .0000001"}, Case{1e-8f, " 1E-08"}, Case{1.5e-7f, " 1.5E-07"},
                 Case{123.456f, " 123.456"}, Case{.1f, " .1"}, Case{100, " 100"}, Case{-3e20f, "-3E+20"},
                 Case{1.0f / 3, " .3333333"}}) {
    EXPECT_EQ(single_text(c.v), c.text) << c.v;
  }
}

TEST(Convert, DoubleRealsUseSixteenDigitsAndD) {
  struct Case { double v; const char* text; };
  for (Case c : {Case{0.1, " .1"}, Case{1.0 / 3, " .3333333333333333"}, Case{-2.5, "-2.5"},
                 Case{1e16, " 1D+16"}, Case{123456789012345.0, " 123456789012345"},
                 Case{1.23456789012e20, " 1.23456789012D+20"}, Case{1e-17, " 1D-17"}}) {
    EXPECT_EQ(double_text(c.v), c.text) << c.v;
  }
}

// Blanks are skipped even between digits, so "1 E 2" is 100. An exponent letter without digits is
// dropped ("3E+" is 3), and the comma in "1,000" ends the number at 1.
TEST(Convert, TextValueIgnoresBlanksAndStopsAtTheFirstMisfit) {
  struct Case { const char* text; double v; };
  for (Case c : {Case{"", 0}, Case{"abc", 0}, Case{"  12", 12}, Case{"1 2 3", 123}, Case{"- 4.5", -4.5},
                 Case{"+7", 7}, Case{"1.2.3", 1.2}, Case{"12abc", 12}, Case{".5", .5}, Case{"1E3", 1000},
                 Case{"1.5d2", 150}, Case{"2E-2", .02}, Case{"3E", 3}, Case{"3E+", 3}, Case{"-", 0},
                 Case{"1 E 2", 100}, Case{"0012", 12}, Case{"1,000", 1}, Case{".", 0}}) {
    EXPECT_DOUBLE_EQ(text_value(c.text), c.v) << c.text;
  }
}

TEST(Convert, TwoByteIntegersAreLittleEndianAndSigned) {
  // The length 2 is passed because the zero byte would otherwise end the literal early.
  EXPECT_EQ(int16_bytes(7), std::string("\x07\x00", 2));
  EXPECT_EQ(int16_bytes(-2), std::string("\xFE\xFF", 2));
  EXPECT_EQ(int16_bytes(0x1234), std::string("\x34\x12", 2));
  for (int v : {0, 1, -1, 255, 256, 32767, -32768})
    EXPECT_EQ(bytes_int16(int16_bytes(static_cast<std::int16_t>(v))), v);
  // A single byte is too short for an integer and reads as 0.
  EXPECT_EQ(bytes_int16("x"), 0);
}

}  // namespace
}  // namespace zel
