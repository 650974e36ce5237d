/*
 * Checks the date helpers: leap years, day numbers, the century given to two-digit years, and
 * reading, writing and validating date texts. The first test pins down month lengths, which the
 * day-by-day walk in the second then uses as its own calendar. Reading a text and accepting it as
 * a date are tested apart, because a text can be read and still name no day.
 */
#include "shared/state/dates.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(Dates, LeapYearsAndMonthLengths) {
  struct Case { int year; bool leap; };
  for (Case c : {Case{1800, false}, Case{1900, false}, Case{2000, true}, Case{2100, false}, Case{2200, false},
                 Case{1984, true}, Case{1983, false}, Case{2004, true}, Case{1600, true}}) {
    EXPECT_EQ(is_leap_year(c.year), c.leap) << c.year;
    EXPECT_EQ(month_length(2, c.year), c.leap ? 29 : 28) << c.year;
  }
  EXPECT_EQ(month_length(1, 1985), 31);
  EXPECT_EQ(month_length(4, 1985), 30);
  EXPECT_EQ(month_length(12, 1985), 31);
  EXPECT_EQ(month_length(0, 1985), 0);
  EXPECT_EQ(month_length(13, 1985), 0);
  EXPECT_FALSE(is_calendar_date(Date{2, 30, 1984}));
  EXPECT_TRUE(is_calendar_date(Date{2, 29, 1984}));
}

TEST(Dates, DayNumbersAreConsecutiveAndComeBackOver1800To2200) {
  Date d{1, 1, 1800};
  // Taken from day_number once and then only incremented, so a gap or a repeat stops the walk at
  // the first wrong day.
  long expected = day_number(d);
  while (d.year <= 2200) {
    ASSERT_EQ(day_number(d), expected) << d.month << "/" << d.day << "/" << d.year;
    const Date back = date_of_day(expected);
    ASSERT_TRUE(back.month == d.month && back.day == d.day && back.year == d.year)
        << d.month << "/" << d.day << "/" << d.year;
    ++expected;
    // The carry relies on month_length: 02/28/1900 moves on to 03/01/1900 because that February
    // has 28 days.
    if (++d.day > month_length(d.month, d.year)) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
  }
}

TEST(Dates, DifferencesCountCalendarDays) {
  EXPECT_EQ(day_number(Date{3, 1, 1988}) - day_number(Date{2, 1, 1988}), 29);
  EXPECT_EQ(day_number(Date{3, 1, 1900}) - day_number(Date{2, 1, 1900}), 28);
  // 100 years of 365 days plus 24 leap days, 1904 to 1996; 1900 itself adds none.
  EXPECT_EQ(day_number(Date{1, 1, 2000}) - day_number(Date{1, 1, 1900}), 36524);
  EXPECT_EQ(day_number(Date{1, 1, 2001}) - day_number(Date{1, 1, 2000}), 366);
  EXPECT_EQ(day_number(Date{1, 1, 1}), 1);
}

// Years 52 to 99 belong to 19xx and 00 to 51 to 20xx, so both sides of the boundary are tried.
TEST(Dates, CenturyOfTwoDigitYears) {
  EXPECT_EQ(year_with_century(51), 2051);
  EXPECT_EQ(year_with_century(52), 1952);
  EXPECT_EQ(year_with_century(0), 2000);
  EXPECT_EQ(year_with_century(99), 1999);
  EXPECT_EQ(century_of("51"), "20");
  EXPECT_EQ(century_of("52"), "19");
  EXPECT_EQ(century_of("00"), "20");
}

TEST(Dates, DateTexts) {
  struct Case {
    const char* text;
    bool read;
    Date date;
  };
  // Reading judges the form, not the calendar: 00-00-1984 is read. Trailing blanks are refused, as
  // are years of one or three digits.
  for (const Case& c : {Case{"02/01/1984", true, {2, 1, 1984}}, Case{"02-01-84", true, {2, 1, 1984}},
                        Case{"01/01/51", true, {1, 1, 2051}}, Case{"01/01/52", true, {1, 1, 1952}},
                        Case{"00-00-1984", true, {0, 0, 1984}}, Case{"0A/01/1984", false, {}},
                        Case{"02/01/19 4", false, {}}, Case{"02/01/198", false, {}}, Case{"02/01/8", false, {}},
                        Case{"02/01/84  ", false, {}}}) {
    const std::optional<Date> d = read_date_text(c.text);
    ASSERT_EQ(d.has_value(), c.read) << c.text;
    if (d) {
      EXPECT_TRUE(d->month == c.date.month && d->day == c.date.day && d->year == c.date.year) << c.text;
    }
  }
  EXPECT_EQ(date_text(Date{3, 2, 1984}, '/'), "03/02/1984");
  EXPECT_EQ(date_text(Date{12, 31, 2051}, '-'), "12-31-2051");
  // With the year first, comparing keys as text orders them by date; the century keeps 51 (2051)
  // after 99 (1999).
  EXPECT_EQ(date_order_key("12/31/99"), "19991231");
  EXPECT_EQ(date_order_key("01/02/51"), "20510102");
  EXPECT_EQ(date_order_key("01-02-1951"), "19510102");
}

TEST(Dates, ValidDateTexts) {
  struct D {
    const char* date;
    bool valid;
  };
  for (const D& d : {D{"01/31/85", true}, D{"02/28/85", true}, D{"02/29/00", true}, D{"06/31/85", false},
                     D{"12/31/85", true}, D{"00/10/85", false}, D{"1A/10/85", false}, D{"02-29-2004", true},
                     D{"02-29-2100", false}, D{"02/29/8", false}, D{"02/29/84", true}, D{"02/29/52", true},
                     D{"02/29/1900", false}, D{"06/15/198", false}})
    EXPECT_EQ(date_is_valid(d.date), d.valid) << d.date;
}

}  // namespace
}  // namespace zel
