#pragma once
// The values that ASSIGN and COMPUTE statements give a field during form
// entry, and the text a computed number is stored as.

#include <string>
#include <string_view>

namespace zel {

// A number as the platform prints a double, with an exponent form
// (" 1.5D+20", "-2D-05") rewritten in plain decimal digits; the sign place
// stays.
std::string plain_decimal(std::string_view printed);

// The text of a computed number in a field of `len` characters: the
// printed number without its blank sign place, cut to the field when its
// decimal point lies within the first len + 1 printed characters (sign
// place included), else `len` asterisks; shorter texts are padded with
// blanks. With `integer` the number loses its fraction first (toward zero).
std::string computed_number_text(double value, int len, bool integer);

// A computed date "MM/DD/YYYY" in a field of `len` characters: a field of 8
// takes the year's last two digits.
std::string computed_date_text(std::string_view date, int len);

}  // namespace zel
