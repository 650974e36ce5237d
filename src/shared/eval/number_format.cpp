/*
 * Turns number texts into right-aligned display text, in plain or exponent form, and puts
 * thousands separators into them. The digits are taken from the text itself rather than from a
 * double, so rounding and carrying work on digit characters; only the sign and size in the
 * exponent form go through a double. The field functions read masks and lengths from the common
 * state and change nothing there. Separators are paid for with leading blanks, so a number has to
 * be padded to its width before they are added.
 */
#include "shared/eval/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "shared/state/common_state.h"
#include "shared/state/convert.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

// Beyond this many places a value is outside anything a report or a key
// can show; it is treated as an arithmetic error.
constexpr long kMostPlaces = 400;

// A number as decimal digits: whole_digits "." fraction_digits, with a
// sign. Read exactly as text_value reads a text, but kept in decimal so
// that rounding works on the digits a person sees.
struct Decimal {
  bool negative = false;
  std::string whole;     // no leading zeros; empty for 0
  std::string fraction;  // as many digits as the text gives
  bool error = false;    // an exponent too large to show
  bool is_zero() const {
    return whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  }
};

// Collects the digits without their point and keeps the point as the count of digits before it, so
// an exponent only moves that count. "1.25E-3" gives digits 125 and point 1 - 3 = -2, hence
// fraction 00125 and an empty whole part. Reading ends at the first character that does not fit; a
// text without digits is 0.
Decimal parse_decimal(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != ' ') s.push_back(c);
  Decimal d;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
  std::string digits;
  long point = -1;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (c == '.' && point < 0) {
      point = static_cast<long>(digits.size());
    } else {
      break;
    }
  }
  if (digits.empty()) return Decimal{};
  if (point < 0) point = static_cast<long>(digits.size());
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    bool minus = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) minus = s[j++] == '-';
    long exp = 0;
    bool any = false;
    for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
      any = true;
      // Further exponent digits are read but not added, so the number stays below 1000000 and
      // cannot overflow, yet is far beyond kMostPlaces.
      if (exp < 100000) exp = exp * 10 + (s[j] - '0');
    }
    if (any) point += minus ? -exp : exp;
  }
  const long n = static_cast<long>(digits.size());
  // Both limits are tested before zeros are written out, or a large exponent would ask for an
  // equally long string.
  if (point > kMostPlaces) {
    d.error = true;
    return d;
  }
  if (point < -kMostPlaces) return Decimal{};  // too small to show: 0
  if (point <= 0) {
    d.fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= n) {
    d.whole = digits + std::string(static_cast<std::size_t>(point - n), '0');
  } else {
    d.whole = digits.substr(0, static_cast<std::size_t>(point));
    d.fraction = digits.substr(static_cast<std::size_t>(point));
  }
  const std::size_t lead = d.whole.find_first_not_of('0');
  d.whole = lead == std::string::npos ? std::string() : d.whole.substr(lead);
  if (d.is_zero()) d.negative = false;
  return d;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
  for (std::size_t k = digits.size(); k-- > 0;) {
    if (digits[k] != '9') {
      ++digits[k];
      return;
    }
    digits[k] = '0';
  }
  // Reached when every digit was 9 or there was none: "99" becomes "100", and the empty whole part
  // of 0 becomes "1".
  digits.insert(digits.begin(), '1');
}

// The value rounded half away from zero to `places` decimals, the carry
// going into the whole part. The fraction has exactly `places` digits.
Decimal round_to(Decimal d, int places) {
  const std::size_t p = static_cast<std::size_t>(places);
  if (d.fraction.size() <= p) {
    d.fraction.resize(p, '0');
    return d;
  }
  const bool up = d.fraction[p] >= '5';
  d.fraction.resize(p);
  if (up) {
    // Joined so that the carry can cross the point: 9.96 to one place is 99, then 100, split again
    // from the right into 10 and 0.
    std::string all = d.whole + d.fraction;
    increment(all);
    d.whole = all.substr(0, all.size() - p);
    d.fraction = all.substr(all.size() - p);
  }
  // Rounding can leave nothing but zeros: -0.004 to two places is 0.00, without a sign.
  if (d.is_zero()) d.negative = false;
  return d;
}

std::string whole_digits(const Decimal& d) { return d.whole.empty() ? std::string("0") : d.whole; }

std::string right_aligned(const std::string& s, int width) {
  if (static_cast<int>(s.size()) >= width) return s;
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// The position (1-based) of field f's class letter in numeric_classes; 0
// when the field has no such mask.
std::size_t class_position(const CommonState& st, int f) {
  if (!st.field_mask.contains(f)) return 0;
  const std::string& mask = st.field_mask(f);
  if (mask.size() < 2 || mask[1] == 0) return 0;
  const std::size_t at = st.numeric_classes.find(mask[1]);
  return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

FormattedNumber format_number(std::string_view text, int width, int decimals) {
  if (text.find('*') != std::string_view::npos) return {std::string(text), false};
  Decimal d = parse_decimal(text);
  if (d.error) return {std::string(text), true};
  // Without decimals the value is not rounded by round_to: 2.9 gives 2, -2.5 gives -3 and -2.0
  // stays -2.
  if (decimals <= 0) {
    // Rounded down: a negative value with a fraction goes one further away from zero.
    if (d.negative && d.fraction.find_first_not_of('0') != std::string::npos) increment(d.whole);
    const std::string digits = whole_digits(d);
    if (width <= 0) return {(d.negative ? "-" : "") + digits, false};
    std::string s = (d.negative ? "-" : " ") + digits;
    const int len = static_cast<int>(s.size());
    if (len <= width) return {right_aligned(s, width), false};
    // The blank kept for a sign is given up when only it is too much: 123 still fits a width of 3.
    if (len == width + 1 && s[0] == ' ') return {s.substr(1), false};
    return {s, true};
  }
  d = round_to(d, decimals);
  const std::string sign = d.negative ? "-" : "";
  const std::string number = sign + whole_digits(d) + "." + d.fraction;
  if (width <= 0) return {number, false};
  if (static_cast<int>(number.size()) <= width) return {right_aligned(number, width), false};
  // Too wide with its decimals, the number is shown without them, but as already rounded. If that
  // does not fit either, the full text is returned uncut with the flag set.
  const std::string whole = sign + whole_digits(d);
  if (static_cast<int>(whole.size()) <= width) return {right_aligned(whole, width), false};
  return {number, true};
}

std::string exponent_form(std::string_view text, int width) {
  if (width <= 0) return std::string();
  const double x = text_value(text);
  const double a = std::fabs(x);
  const bool small_range = a > 1e-10 && a < 1e9;
  const int low = small_range ? -9 : -38, high = small_range ? 9 : 38;
  int e = low;
  while (e <= high && !(std::pow(10.0, e) > a)) ++e;
  if (e > high || !std::isfinite(a)) return std::string(static_cast<std::size_t>(width), '*');
  // The mantissa: the significant digits of the value as its text gives them.
  const Decimal d = parse_decimal(text);
  std::string digits = d.whole + d.fraction;
  const std::size_t lead = digits.find_first_not_of('0');
  digits = lead == std::string::npos ? std::string("0") : digits.substr(lead);
  // Digits are cut here, not rounded: 1234 has e = 4 and keeps three digits, giving .123E+4.
  if (e >= 1 && static_cast<int>(digits.size()) > std::max(1, e - 1))
    digits.resize(static_cast<std::size_t>(std::max(1, e - 1)));
  const std::string exponent = std::string("E") + (e >= 0 ? "+" : "-") + std::to_string(std::abs(e));
  const std::string sign = x < 0 ? "-" : "";
  const int room = width - static_cast<int>(exponent.size()) - static_cast<int>(sign.size()) - 1;
  std::string out;
  // The 2 stands for the point and at least one digit, so room is 1 or more inside this branch.
  // With less space the mantissa is dropped, then asterisks fill the width.
  if (static_cast<int>(sign.size() + exponent.size()) + 2 <= width) {
    if (static_cast<int>(digits.size()) > room) digits.resize(static_cast<std::size_t>(room));
    out = sign + "." + digits + exponent;
  } else if (static_cast<int>(sign.size() + exponent.size()) <= width) {
    out = sign + exponent;
  } else {
    return std::string(static_cast<std::size_t>(width), '*');
  }
  return right_aligned(out, width);
}

int field_decimals(const CommonState& st, int f) {
  const std::size_t pos = class_position(st, f);
  if (pos == 2) return 0;
  if (!st.field_mask.contains(f) || !st.field_attr.contains(attr::kLength, f)) return 2;
  const std::string& mask = st.field_mask(f);
  if (mask.empty()) return 2;
  // The character code carries the count: "&" is 38 and gives 3 decimals. A count below 0, or not
  // less than the field's length, falls back to 2.
  const int count = static_cast<unsigned char>(mask[0]) - 35;
  if (count >= 0 && count < st.field_attr(attr::kLength, f)) return count;
  return 2;
}

bool is_numeric_field(const CommonState& st, int f) {
  // class_position also accepts longer masks, so the size is tested here.
  return st.field_mask.contains(f) && st.field_mask(f).size() == 2 && class_position(st, f) > 0;
}

std::string thousands_separators(const CommonState& st, std::string_view text, int f) {
  std::string s(text);
  const std::size_t dot = std::min(s.find('.'), s.size());
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos || first >= dot) return s;
  std::size_t blanks = first;
  if (blanks == 0) return s;
  const std::size_t pos = class_position(st, f);
  // The class character takes the blank just before the number or its minus sign, leaving one
  // blank fewer for separators.
  if (pos > 2) {
    s[blanks - 1] = st.numeric_classes[pos - 1];
    --blanks;
    if (blanks == 0) return s;
  }
  const std::size_t digits_at = s[first] == '-' ? first + 1 : first;
  const std::size_t n = dot - digits_at;
  if (n < 1) return s;
  const std::size_t separators = (n - 1) / 3;
  // All separators go in or none, so the text keeps its length.
  if (separators < 1 || separators > blanks) return s;
  std::string whole;
  for (std::size_t k = digits_at; k < dot; ++k) {
    if (k > digits_at && (dot - k) % 3 == 0) whole.push_back(',');
    whole.push_back(s[k]);
  }
  // Drops as many leading blanks as commas were added: three blanks and 1234567.00 become one
  // blank and 1,234,567.00.
  return s.substr(separators, digits_at - separators) + whole + s.substr(dot);
}

}  // namespace zel
