/*
 * Does calendar arithmetic and reads, orders and writes date texts. Day numbers add whole years,
 * whole months and the day; date_of_day undoes this with the same year formula and month lengths,
 * so both directions agree. Reading a text checks only its length and digits, and date_is_valid
 * adds the calendar check.
 */
#include "shared/state/dates.h"

#include <cstdio>

namespace zel {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int month_length(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

bool is_calendar_date(const Date& date) {
  // A month outside 1..12 has length 0, so a day of 1 or more fails here.
  return date.year >= 1 && date.day >= 1 && date.day <= month_length(date.month, date.year);
}

namespace {
// Days before January 1 of the year, counted from 01/01/0001.
long days_before_year(int year) {
  // Only completed years count: for 2001, y is 2000 and the sum is 730000 + 500 - 20 + 5 = 730485.
  const long y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}
// Days of the year before the first of the month.
int days_before_month(int month, int year) {
  int days = 0;
  for (int m = 1; m < month; ++m) days += month_length(m, year);
  return days;
}
}  // namespace

long day_number(const Date& date) {
  return days_before_year(date.year) + days_before_month(date.month, date.year) + date.day;
}

Date date_of_day(long number) {
  // A first guess from the mean year length, then corrected by whole years.
  int year = static_cast<int>(number / 365.2425) + 1;
  while (year > 1 && days_before_year(year) >= number) --year;
  while (days_before_year(year + 1) < number) ++year;
  // The year now starts before number, so left is at least 1: number 366 gives year 2 and left 1,
  // 01/01/0002.
  int left = static_cast<int>(number - days_before_year(year));
  // Day 60 stays in February as the 29th in a leap year, and becomes March 1 in any other.
  int month = 1;
  while (month < 12 && left > month_length(month, year)) left -= month_length(month++, year);
  return Date{month, left, year};
}

int year_with_century(int two_digits) { return two_digits > 51 ? 1900 + two_digits : 2000 + two_digits; }

std::string century_of(std::string_view yy) { return yy > std::string_view("51") ? "19" : "20"; }

std::optional<Date> read_date_text(std::string_view text) {
  // These lengths keep the fixed places 0, 3 and 6 in bounds and leave two or four year digits.
  if (text.size() != 8 && text.size() != 10) return std::nullopt;
  auto number = [&](std::size_t at, std::size_t len, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  Date d;
  if (!number(0, 2, d.month) || !number(3, 2, d.day) || !number(6, text.size() - 6, d.year)) return std::nullopt;
  if (text.size() == 8) d.year = year_with_century(d.year);
  return d;
}

bool date_is_valid(std::string_view text) {
  const std::optional<Date> d = read_date_text(text);
  return d && is_calendar_date(*d);
}

std::string date_order_key(std::string_view d) {
  if (d.size() < 8) return std::string(d);
  std::string year(d.size() >= 10 ? d.substr(6, 4) : d.substr(6, 2));
  if (year.size() == 2) year = century_of(year) + year;
  // "03/05/24" becomes "20240305".
  return year + std::string(d.substr(0, 2)) + std::string(d.substr(3, 2));
}

std::string date_text(const Date& date, char separator) {
  char buf[32];
  // The remainders bound each field, so the text fits buf whatever numbers the date holds.
  std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", date.month % 100, separator, date.day % 100, separator,
                date.year % 10000);
  return buf;
}

}  // namespace zel
