/*
 * Turns numbers into the texts the platform prints, and texts and byte pairs back into numbers.
 * Both real types share one routine, which lets snprintf round to a digit count and then lays out
 * the digits itself. Reading copies the accepted characters into a clean string for strtod.
 * Nothing is kept between calls.
 */
#include "shared/state/convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zel {
namespace {

// Formats a real with `digits` significant digits in the platform's form;
// `exp_letter` is E for single and D for double reals.
std::string real_text(double value, int digits, char exp_letter) {
  // Infinities and NaN print like zero, so the steps below see only finite values with a nonzero
  // first digit.
  if (value == 0 || !std::isfinite(value)) return " 0";
  std::string out = value < 0 ? "-" : " ";
  char buf[64];
  // Rounding comes before the choice of form, so a carry is already in the exponent: 9999999.7 at
  // 7 digits becomes 1.000000e+07.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
  // buf is "d.ddddde[+-]xx"
  std::string mant;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') mant.push_back(*p);
  int exp = std::atoi(p + 1);
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  const int n = static_cast<int>(mant.size());
  // Below 1, the zeros after the point count too. At 7 digits, .00123 has exp -3 and n 3, so 2 + 3
  // places fit; 1.234568E-05 would need 4 + 7 and takes the exponent form.
  const bool fixed = exp >= 0 ? exp + 1 <= digits : (-exp - 1 + n) <= digits;
  if (fixed) {
    if (exp >= 0) {
      std::string intpart = mant.substr(0, std::min<std::size_t>(mant.size(), static_cast<std::size_t>(exp + 1)));
      // 1500 leaves the digits "15" with exp 3, so two zeros fill the four integer places.
      intpart.append(static_cast<std::size_t>(exp + 1) - intpart.size(), '0');
      out += intpart;
      if (n > exp + 1) out += "." + mant.substr(static_cast<std::size_t>(exp + 1));
    } else {
      out += "." + std::string(static_cast<std::size_t>(-exp - 1), '0') + mant;
    }
    return out;
  }
  out += mant.substr(0, 1);
  if (n > 1) out += "." + mant.substr(1);
  char ebuf[16];
  std::snprintf(ebuf, sizeof ebuf, "%c%c%02d", exp_letter, exp < 0 ? '-' : '+', std::abs(exp));
  return out + ebuf;
}

}  // namespace

std::string int_text(long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string int_print(long value) { return int_text(value) + " "; }

std::string to_width(std::string_view text, int width, char pad) {
  // A negative width would turn into a huge size in the cast.
  const auto n = static_cast<std::size_t>(std::max(width, 0));
  std::string out(text.substr(0, n));
  out.resize(n, pad);
  return out;
}

std::string single_text(float value) { return real_text(static_cast<double>(value), 7, 'E'); }

std::string double_text(double value) { return real_text(value, 16, 'D'); }

double text_value(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != ' ') s.push_back(c);
  // Rebuild the number in a clean form and let the C library round it.
  std::string clean;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
  bool point = false;
  bool any = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      any = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    clean.push_back(c);
  }
  // A lone sign or point holds no digit and counts as 0.
  if (!any) return 0;
  // D becomes e because strtod does not read D. An exponent without digits is dropped: "1.5D+"
  // gives 1.5, "1D3" gives 1000.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::string exp = "e";
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    std::size_t digits = 0;
    for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j, ++digits) exp.push_back(s[j]);
    if (digits > 0) clean += exp;
  }
  return std::strtod(clean.c_str(), nullptr);
}

std::string int16_bytes(std::int16_t value) {
  // -2 is 0xFFFE as unsigned and is stored as FE FF.
  auto u = static_cast<std::uint16_t>(value);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

std::int16_t bytes_int16(std::string_view two) {
  if (two.size() < 2) return 0;
  // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended over the other
  // one.
  auto lo = static_cast<std::uint8_t>(two[0]);
  auto hi = static_cast<std::uint8_t>(two[1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace zel
