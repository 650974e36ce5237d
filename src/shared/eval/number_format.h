#pragma once
// Number formatting for reports and sort keys: a numeric text brought to a
// fixed width with a fixed number of decimals, right-aligned; the exponent
// form for a value that does not fit; the decimals of a field from its edit
// mask; and, for reports, thousands separators and the currency mark in the
// leading blanks. The fraction is rounded half away from zero on the
// decimal text of the value (not on a binary double) and carries into the
// integer part: 0.996 at two decimals is "1.00", 2.675 is "2.68".

#include <string>
#include <string_view>

namespace zel {

struct CommonState;

// A number brought to a width and a number of decimals; overflow when it
// does not fit (the text is then the caller's to replace by exponent_form).
struct FormattedNumber {
  std::string text;
  bool overflow = false;
};

// The value of `text` (read as text_value reads it) in `width` columns
// (0 = no width: no blanks are added) with `decimals` decimals. With 0
// decimals or fewer the value is rounded down to a whole number and has a
// sign place (a blank or "-"). A text holding "*" is returned unchanged.
FormattedNumber format_number(std::string_view text, int width, int decimals);

// ".12E+8": the value in `width` columns as a mantissa and an exponent;
// the sign and the exponent alone when the mantissa does not fit; `width`
// asterisks when not even that fits.
std::string exponent_form(std::string_view text, int width);

// The decimals of field f (2 by default, 0 for whole-number classes, else
// the mask's count when it is smaller than the field length).
int field_decimals(const CommonState& state, int field);

// True when field f's edit mask is two characters whose class letter is in
// numeric_classes.
bool is_numeric_field(const CommonState& state, int field);

// Thousands separators and the currency mark put into the leading blanks
// (reports only); the width stays, and a text without room is unchanged.
std::string thousands_separators(const CommonState& state, std::string_view text, int field);

}  // namespace zel
