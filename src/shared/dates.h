#pragma once
// Calendar arithmetic shared by compute statements, field checks and query
// evaluation: leap years, month lengths, day numbers that are exact over
// the years 1800 to 2200 (and far beyond), and the century of a two-digit
// year.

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

// A date text of month, day and year "MM/DD/YYYY" (the separator is any
// character); nullopt unless all six or eight digit places hold digits.
// The digits are taken as they stand: the result need not be a calendar day.
std::optional<Date> read_date_digits(std::string_view text);

// "MM" + sep + "DD" + sep + "YYYY".
std::string date_text(const Date& date, char separator);

}  // namespace zel
