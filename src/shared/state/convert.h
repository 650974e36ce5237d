#pragma once
// Number and text conversions that every file format and message uses,
// with the original platform's forms: integers and reals printed with a
// sign place (a blank or "-"), reals with no "0" before the point and an
// exponent form beyond 7 (single) or 16 (double) significant digits, the
// numeric value of a text, and 2-byte little-endian integers.

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// " 42" or "-42": the sign place and the digits.
std::string int_text(long value);
// " 42 ": as printed into a message, a list or a file (a trailing blank).
std::string int_print(long value);

// A single real as printed: " 1.5", "-.25", " 1.234568E+07", " 1E-08".
std::string single_text(float value);
// A double real as printed, with D for the exponent: " 1.23456789012D+20".
std::string double_text(double value);

// The numeric value of a text: blanks are ignored wherever they stand, then
// an optional sign, digits with at most one point and an optional exponent
// (E or D, with an optional sign and digits); the first character that
// does not fit ends the number; no number gives 0.
double text_value(std::string_view text);

// The first `width` characters of text, filled with `pad` when it is
// shorter (a width below 1 gives an empty text): a field of a fixed-length
// record or screen area.
std::string to_width(std::string_view text, int width, char pad = ' ');

// 2-byte little-endian signed integers inside binary records.
std::string int16_bytes(std::int16_t value);
std::int16_t bytes_int16(std::string_view two);

}  // namespace zel
