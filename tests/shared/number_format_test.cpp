/*
 * Pins how a number's text is fitted into a column: rounded and padded to a width, shortened when
 * space is tight, put in exponent form, or given separators. The field tests set lengths and masks
 * in the common state first, since decimals and separators are derived from them.
 */
#include "shared/eval/number_format.h"

#include <gtest/gtest.h>

#include "shared/screen/view_display.h"
#include "test_host.h"

namespace zel {
namespace {

// Decimals give way before the width does: 12345678 drops them at width 8, and at width 6 comes
// back in full with overflow set. Width 0 means no padding. With 0 decimals the value goes down to
// a whole number, so 7.9 gives 7 and -7.5 gives -8.
TEST(NumberFormat, FixedWidthAndDecimals) {
  struct Case { const char* text; int width, decimals; const char* out; bool overflow; };
  for (Case c : {Case{"1234.5", 10, 2, "   1234.50", false}, Case{"-7", 4, 0, "  -7", false},
                 Case{"12345678", 8, 2, "12345678", false}, Case{"12345678", 6, 2, "12345678.00", true},
                 Case{"7", 1, 0, "7", false}, Case{"-7.5", 4, 0, "  -8", false}, Case{"7.9", 3, 0, "  7", false},
                 Case{"3", 0, 2, "3.00", false}, Case{"-3", 0, 0, "-3", false}, Case{"", 6, 2, "  0.00", false},
                 Case{"-0.001", 6, 2, "  0.00", false}, Case{"1.5E3", 8, 1, "  1500.0", false},
                 Case{"12*4", 3, 2, "12*4", false}, Case{" - 4.25", 7, 1, "   -4.3", false}}) {
    const FormattedNumber f = format_number(c.text, c.width, c.decimals);
    EXPECT_EQ(f.text, c.out) << c.text << " " << c.width << " " << c.decimals;
    EXPECT_EQ(f.overflow, c.overflow) << c.text;
  }
}

// Halves go away from zero on the decimal digits, and a fraction that
// reaches a whole unit carries into the integer part.
TEST(NumberFormat, RoundsTheDecimalTextWithCarry) {
  // A double holds 2.675 and 1.005 slightly too low, so binary rounding would give 2.67 and 1.00;
  // hence the work on digits. 1.0049 must not round twice, by way of 1.005, to 1.01.
  struct Case { const char* text; const char* out; };
  for (Case c : {Case{"0.996", "1.00"}, Case{"9.999", "10.00"}, Case{"2.675", "2.68"}, Case{"1.005", "1.01"},
                 Case{"-2.675", "-2.68"}, Case{"-0.995", "-1.00"}, Case{"99.995", "100.00"},
                 Case{"0.004", "0.00"}, Case{"1.0049", "1.00"}}) {
    EXPECT_EQ(format_number(c.text, 0, 2).text, c.out) << c.text;
  }
  EXPECT_EQ(format_number("9.999", 5, 2).text, "10.00");
  EXPECT_EQ(format_number("9.999", 3, 2).text, " 10");  // only the whole part fits
}

// The point stands before the first digit, so the eight digits of 12345678 give E+8. A minus sign
// costs one place, digits go first when space runs out, and stars fill a width too small even for
// that.
TEST(NumberFormat, ExponentForm) {
  EXPECT_EQ(exponent_form("12345678", 6), ".12E+8");
  EXPECT_EQ(exponent_form("-12345678", 7), "-.12E+8");
  EXPECT_EQ(exponent_form("0.00012345", 7), ".123E-3");
  EXPECT_EQ(exponent_form("12345678", 4), " E+8");
  EXPECT_EQ(exponent_form("-12345678", 3), "***");
  EXPECT_EQ(exponent_form("1E12", 6), ".1E+13");
}

TEST(NumberFormat, FieldDecimalsAndSeparators) {
  TestHost t;
  CommonState& s = t.state();
  // The first mask character carries a count as 35 plus that count; the letter after it sets the
  // kind of field.
  auto field = [&](int f, int length, std::string mask) {
    s.field_attr(attr::kLength, f) = static_cast<std::int16_t>(length);
    s.field_mask(f) = std::move(mask);
  };
  field(1, 8, std::string(1, char(35 + 8)) + "D");  // mask covers the field: 2 decimals
  field(2, 8, std::string(1, char(35 + 3)) + "D");  // 3 decimals
  field(3, 6, std::string(1, char(35 + 6)) + "I");  // whole numbers
  field(4, 10, std::string(1, char(35 + 10)) + "$");
  field(5, 6, std::string(1, char(35 + 6)) + "X");  // not numeric
  EXPECT_EQ(field_decimals(s, 1), 2);
  EXPECT_EQ(field_decimals(s, 2), 3);
  EXPECT_EQ(field_decimals(s, 3), 0);
  EXPECT_TRUE(is_numeric_field(s, 1));
  EXPECT_TRUE(is_numeric_field(s, 4));
  EXPECT_FALSE(is_numeric_field(s, 5));

  // Commas and the dollar sign use up leading blanks, so the width stays the same: the two blanks
  // of "  1234.50" become "$" and ",".
  EXPECT_EQ(thousands_separators(s, "   1234.50", 1), "  1,234.50");
  EXPECT_EQ(thousands_separators(s, "  -1234567", 3), "-1,234,567");
  EXPECT_EQ(thousands_separators(s, "1234567.00", 1), "1234567.00");  // no leading blanks
  EXPECT_EQ(thousands_separators(s, "  1234.50", 4), "$1,234.50");
  EXPECT_EQ(thousands_separators(s, "   1234.50", 4), " $1,234.50");
  EXPECT_EQ(thousands_separators(s, "   123.50", 1), "   123.50");
}

}  // namespace
}  // namespace zel
