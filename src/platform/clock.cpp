/*
 * Supplies a date from the ZEL_TODAY variable, parsed once when a Clock is built, or else from the
 * system's local time, read anew at each call.
 */
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zel {

bool parse_date_text(const std::string& text, Date& out) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  // Digits are checked before atoi runs, since atoi would also take blanks and signs, as in
  // "+1-02-1990".
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return false;
  Date d{std::atoi(text.substr(0, 2).c_str()), std::atoi(text.substr(3, 2).c_str()),
         std::atoi(text.substr(6, 4).c_str())};
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
  // Written last, so a refused text leaves the caller's date as it was.
  out = d;
  return true;
}

Clock::Clock() {
  if (const char* env = std::getenv("ZEL_TODAY")) fixed_ = parse_date_text(env, date_);
}

Date Clock::today() const {
  if (fixed_) return date_;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
}

std::string Clock::today_text() const {
  Date d = today();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  return buf;
}

}  // namespace zel
