/*
 * Evaluates one comparison of a query, either on two operand texts or on two numbers. A text can
 * be mapped through the table from capitals while it is copied into an Operand or while number_of
 * reads it. compare_text fills in wildcards, turns dates to year-first order and then compares
 * bytes; it works in place, so its operands must be set again before they are reused. The only
 * state kept between calls is the per-thread cache inside capitals.
 */
#include "shared/eval/query_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shared/state/common_state.h"
#include "shared/state/convert.h"

namespace zel::query_detail {

// The reference points into the calling thread's cache, so a later call on that thread with other
// translation strings rewrites the table behind it.
const Table& capitals(const CommonState& st) {
  struct Cache {
    // Empty translation strings equal the initial from and to; without this flag the zero-filled
    // table would be returned unbuilt.
    bool ready = false;
    std::string from, to;
    Table table{};
  };
  thread_local Cache cache;
  if (!cache.ready || cache.from != st.xlat_from || cache.to != st.xlat_to) {
    cache.from = st.xlat_from;
    cache.to = st.xlat_to;
    for (int c = 0; c < 256; ++c) cache.table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    // Runs backwards so that the first occurrence is written last and wins: with from "AA" and to
    // "XY", A becomes X. A character without a partner maps to itself.
    for (std::size_t i = cache.from.size(); i-- > 0;) {
      auto c = static_cast<unsigned char>(cache.from[i]);
      cache.table[c] = i < cache.to.size() ? static_cast<unsigned char>(cache.to[i]) : c;
    }
    cache.ready = true;
  }
  return cache.table;
}

namespace {

constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The common case of number_of in one pass over the text: blanks, a sign,
// up to 15 digits with at most one point, and no exponent. False when the
// text is not of that kind.
bool plain_number(std::string_view text, const Table* table, double& out) {
  if (text.size() > 128) return false;
  bool negative = false, point = false, started = false;
  int digits = 0, decimals = 0;
  std::uint64_t mantissa = 0;
  for (const char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (table != nullptr) c = (*table)[c];
    if (c == ' ') continue;
    if (!started) {
      started = true;
      if (c == '+' || c == '-') {
        negative = c == '-';
        continue;
      }
    }
    if (c >= '0' && c <= '9') {
      ++digits;
      if (point) ++decimals;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      // An exponent letter leaves the text to the longer path in number_of. Other characters end
      // the number: "12AB" gives 12, "1.2.3" gives 1.2.
      if (c == 'E' || c == 'e' || c == 'D' || c == 'd') return false;
      break;
    }
  }
  // Must come before the division: it keeps decimals within kTens and discards a mantissa that may
  // have wrapped on a long run of digits.
  if (digits > 15) return false;
  if (digits == 0) {
    out = 0;
    return true;
  }
  const double v = static_cast<double>(mantissa) / kTens[decimals];
  out = negative ? -v : v;
  return true;
}

}  // namespace

double number_of(std::string_view text, const Table* table) {
  if (double v; plain_number(text, table, v)) return v;
  std::array<char, 128> s;  // the text without blanks
  std::size_t n = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (table != nullptr) c = (*table)[c];
    if (c == ' ') continue;
    // A 129th non-blank character does not fit, so the whole text is translated and read by
    // text_value instead of being cut.
    if (n == s.size()) {
      std::string all(text);
      if (table != nullptr)
        for (char& a : all) a = static_cast<char>((*table)[static_cast<unsigned char>(a)]);
      return text_value(all);
    }
    s[n++] = static_cast<char>(c);
  }
  std::array<char, 140> clean;
  std::size_t k = 0;
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    clean[k++] = s[i++];
  }
  bool point = false;
  int digits = 0;
  int decimals = 0;
  std::uint64_t mantissa = 0;
  for (; i < n; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (point) ++decimals;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    clean[k++] = c;
  }
  if (digits == 0) return 0;
  bool exponent = false;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // Remembers the length before the exponent so that one without digits can be dropped: "12E+"
    // reads as 12. D is written as e because strtod does not accept D.
    std::size_t mark = k;
    clean[k++] = 'e';
    std::size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) clean[k++] = s[j++];
    std::size_t exp_digits = 0;
    for (; j < n && s[j] >= '0' && s[j] <= '9'; ++j, ++exp_digits) clean[k++] = s[j];
    if (exp_digits == 0) k = mark;
    exponent = exp_digits > 0;
  }
  // Up to 15 digits and no exponent: the mantissa and the power of ten are
  // exact doubles, so one division gives the correctly rounded value.
  if (!exponent && digits <= 15) {
    const double v = static_cast<double>(mantissa) / kTens[decimals];
    return negative ? -v : v;
  }
  clean[k] = '\0';
  return std::strtod(clean.data(), nullptr);
}

namespace {

bool two_in(const unsigned char* p, const char* low, const char* high) {
  return std::memcmp(p, low, 2) >= 0 && std::memcmp(p, high, 2) <= 0;
}

// A text in one of the forms MM-DD-YY, MM/DD/YY, MM-DD-YYYY, MM/DD/YYYY
// (or the placeholder itself).
bool date_like(const Operand& x) {
  // Reads up to index 5; turn_dates is only reached when both texts have at least 8 characters.
  const unsigned char sep = x[2];
  if ((sep != '-' && sep != '/') || x[5] != sep) return false;
  const bool month = std::memcmp(x.data(), "MM", 2) == 0 || two_in(x.data(), "01", "12");
  const bool day = std::memcmp(x.data() + 3, "DD", 2) == 0 || two_in(x.data() + 3, "01", "31");
  return month && day;
}

// Rewrites a date text as year, month, day; the placeholder becomes today.
void turn(Operand& x, std::size_t width, const TodaySource& today) {
  std::array<unsigned char, 8> out{};
  std::memcpy(out.data(), x.data() + 6, width);
  std::memcpy(out.data() + width, x.data(), 2);
  std::memcpy(out.data() + width + 2, x.data() + 3, 2);
  if (std::memcmp(out.data() + width - 2, "YYMMDD", 6) == 0) {
    const Date d = today.get();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", ((d.year % 10000) + 10000) % 10000, d.month % 100, d.day % 100);
    // buf holds a four-digit year; with width 2 the offset skips its first two digits.
    std::memcpy(out.data(), buf + (4 - width), width + 4);
  }
  std::memcpy(x.data(), out.data(), width + 4);
  x.shrink(width + 4);
}

// Date turn-around on both texts together; n becomes the turned length.
void turn_dates(Operand& l, Operand& r, std::size_t& n, const TodaySource& today) {
  if (!date_like(l) || !date_like(r)) return;
  // The texts are turned only when both year widths agree; otherwise both stay as written, so a
  // turned text never meets an unturned one.
  const std::size_t wl = l.size() == 10 ? 4 : 2;
  const std::size_t wr = r.size() == 10 ? 4 : 2;
  if (wl != wr) return;
  turn(l, wl, today);
  turn(r, wr, today);
  n = wl + 4;
}

}  // namespace

bool occurs(const Operand& hay, const unsigned char* needle, std::size_t n) {
  if (n == 0) return true;
  if (n > hay.size()) return false;
  // One past the last position where n characters still fit, which also bounds memchr.
  const unsigned char* end = hay.data() + hay.size() - n + 1;
  for (const unsigned char* p = hay.data(); p < end; ++p) {
    p = static_cast<const unsigned char*>(std::memchr(p, needle[0], static_cast<std::size_t>(end - p)));
    if (p == nullptr) return false;
    if (std::memcmp(p, needle, n) == 0) return true;
  }
  return false;
}

bool compare_text(Operand& l, Operand& r, int w, bool scan, int op, const TodaySource& today) {
  std::size_t n = std::min(l.size(), r.size());
  if (w == 1) {
    for (std::size_t i = 0; i < n; ++i)
      if (l[i] == '*') l[i] = r[i];
  } else if (w == 2) {
    for (std::size_t i = 0; i < n; ++i)
      if (r[i] == '*') r[i] = l[i];
  }
  if (!scan && (n == 8 || n == 10)) turn_dates(l, r, n, today);
  // n is the shorter length, so a longer right operand is searched for by its first n characters
  // only: "ABC" is found in "AB".
  if (op == 1 && scan) return occurs(l, r.data(), n);
  if (op == 6 && scan) return !occurs(l, r.data(), n);
  // With an empty operand nothing is compared and the texts count as equal, so =, <= and >= hold.
  const int cmp = n == 0 ? 0 : std::memcmp(l.data(), r.data(), n);
  switch (op) {
    case 1: return cmp == 0;
    case 2: return cmp < 0;
    case 3: return cmp <= 0;
    case 4: return cmp > 0;
    case 5: return cmp >= 0;
    default: return cmp != 0;
  }
}

bool compare_numbers(double a, double b, int op, double tolerance) {
  switch (op) {
    // The bound is strict, so tolerance must be above zero for equal numbers to pass. The order
    // comparisons ignore it: with 0.01, 1.000 and 1.005 satisfy both = and <.
    case 1: return std::fabs(a - b) < tolerance;
    case 2: return a < b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a >= b;
    default: return std::fabs(a - b) >= tolerance;
  }
}

}  // namespace zel::query_detail
