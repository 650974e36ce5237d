#pragma once
// Today's date: the system's, or the one ZEL_TODAY=MM-DD-YYYY gives (for
// tests and reproducible reports).

#include <string>

namespace zel {

struct Date {
  int month = 1;
  int day = 1;
  int year = 1980;
};

class Clock {
 public:
  // Reads ZEL_TODAY once; a malformed value is ignored.
  Clock();
  Date today() const;
  // Today as "MM-DD-YYYY".
  std::string today_text() const;

 private:
  bool fixed_ = false;
  Date date_;
};

// Parses "MM-DD-YYYY"; false when the text is not such a date.
bool parse_date_text(const std::string& text, Date& out);

}  // namespace zel
