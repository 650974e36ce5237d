#pragma once
// Calendar rules shared by compute statements and field checks: leap
// years, month lengths, day numbers that are exact over the years 1800 to
// 2200 (and far beyond), the century of a two-digit year, and the reading
// of date texts "MM/DD/YY" and "MM/DD/YYYY".

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zel {

// Gregorian leap years: every fourth year, but not the century years other
// than every fourth one (1900 is not a leap year, 2000 is).
bool is_leap_year(int year);

// Days in month 1..12 of the year; 0 for any other month.
int month_length(int month, int year);

// True for a real calendar day (month 1..12, day 1..month length).
bool is_calendar_date(const Date& date);

// Consecutive day numbers: the day after has the number plus one, so the
// difference of two day numbers counts calendar days. Day 1 is 01/01/0001.
// The date must be a calendar date.
long day_number(const Date& date);
// The date of a day number (at least 1).
Date date_of_day(long number);

// The first years accepted in date arithmetic.
constexpr int kFirstDateYear = 1800;
constexpr int kLastDateYear = 2200;

// The four-digit year of a two-digit year: 52..99 are 1952..1999, 00..51
// are 2000..2051.
int year_with_century(int two_digits);
// The century digits put before the two-digit year text yy: "19" when yy
// is above "51", else "20" (texts compared as written).
std::string century_of(std::string_view yy);

// The month, day and year of a date text "MM?DD?YY" or "MM?DD?YYYY" (the
// separators may be any characters); a two-digit year gets its century
// (year_with_century). nullopt unless the text is 8 or 10 characters long
// and every digit place holds a digit. The digits are taken as they stand:
// the result need not be a calendar day.
std::optional<Date> read_date_text(std::string_view text);

// True when a date text "MM?DD?YY" or "MM?DD?YYYY" names a calendar day.
bool date_is_valid(std::string_view text);

// A date text "MM?DD?YY" or "MM?DD?YYYY" rewritten as year, month and day
// (the two-digit year with its century), so that dates compare in calendar
// order as texts. The characters are taken as written: a text holding
// placeholder letters still gives a key.
std::string date_order_key(std::string_view text);

// "MM" + sep + "DD" + sep + "YYYY".
std::string date_text(const Date& date, char separator);

}  // namespace zel
