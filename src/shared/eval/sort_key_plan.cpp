/*
 * Compiles a sort specification into a plan once, then builds for a record one string whose byte
 * order is the wanted sort order. The constructor settles what depends on the view: which fields
 * take part, which of their columns, and how wide each part is. key() then takes the current field
 * values, writes each part to its fixed width, translates it and reverses the descending ones. The
 * widths must not vary with the value, since a longer or shorter part would shift those after it
 * and spoil the comparison.
 */
#include "shared/eval/sort_key_plan.h"

#include <algorithm>
#include <cstdlib>

#include "shared/state/common_state.h"
#include "shared/eval/number_format.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

constexpr char kNegativeMark = 31;  // below the blank and every digit

Text fitted(std::string s, int n) {
  s.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
  return s;
}

std::string two_digits(int v) {
  std::string s = std::to_string(std::abs(v) % 100);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// At width 8 the text "  -12.50" has the magnitude 12.50, filled to 0012.50 and complemented to
// 9987.49, while -3.00 gives 9996.99, so -12.50 sorts first. A value without a minus keeps its
// leading blanks, which sort below the digits, so 5.00 comes before 12.50.
Text numeric_key(std::string_view value, int width, int decimals) {
  const FormattedNumber f = format_number(value, width, decimals);
  if (f.overflow) return fitted(exponent_form(value, width), width);
  Text t = fitted(f.text, width);
  const std::size_t minus = t.find('-');
  if (minus == std::string::npos) return t;
  // A larger magnitude must sort lower: the magnitude filled with zeros to
  // width - 1 and each digit complemented, after the mark.
  std::string magnitude = t.substr(minus + 1);
  magnitude.erase(0, std::min(magnitude.find_first_not_of(' '), magnitude.size()));
  if (static_cast<int>(magnitude.size()) < width - 1)
    magnitude.insert(0, static_cast<std::size_t>(width - 1) - magnitude.size(), '0');
  for (char& c : magnitude)
    if (c >= '0' && c <= '9') c = static_cast<char>('9' - (c - '0'));
  return fitted(std::string(1, kNegativeMark) + magnitude, width);
}

SortKeyPlan::SortKeyPlan(const CommonState& st, Date today) : today_(today) {
  for (int c = 0; c < 256; ++c) xlat_[c] = static_cast<unsigned char>(c);
  for (std::size_t k = 0; k < st.xlat_from.size() && k < st.xlat_to.size(); ++k)
    xlat_[static_cast<unsigned char>(st.xlat_from[k])] = static_cast<unsigned char>(st.xlat_to[k]);
  const int rows = std::min<int>(st.sort_spec.upper(0), std::max<int>(st.field_count, 0));
  for (int i = 1; i <= rows; ++i) {
    const int signed_field = st.sort_spec(i, 1);
    if (signed_field == 0) break;
    SortKeyPart p;
    p.field = std::abs(signed_field);
    if (p.field > st.field_count || !st.field_attr.contains(attr::kLength, p.field)) continue;
    p.descending = signed_field < 0;
    const int flen = st.field_attr(attr::kLength, p.field);
    if (flen <= 0) continue;
    p.start = std::clamp<int>(st.sort_spec(i, 2), 1, flen);
    // A length past the field's end is cut: with flen 10, start 4 and 20 asked for, 7 characters
    // remain. Zero or less means the rest of the field.
    p.compared = std::clamp<int>(st.sort_spec(i, 3), 0, flen - p.start + 1);
    if (p.compared == 0) p.compared = flen - p.start + 1;
    p.numeric = is_numeric_field(st, p.field);
    p.length = flen;
    if (p.numeric) {
      p.length = flen + 3;
      p.decimals = std::max(field_decimals(st, p.field), 2);
      if (p.length < 5) p.decimals = std::max(0, p.decimals - (5 - p.length));
    }
    key_len_ += p.length;
    parts_.push_back(p);
  }
}

Text SortKeyPlan::part_text(const CommonState& st, const SortKeyPart& p) const {
  const int flen = st.field_attr(attr::kLength, p.field);
  const Text value = fitted(st.field_value(p.field), flen);
  if (p.numeric) return numeric_key(value, p.length, p.decimals);
  // Only a field compared whole can be a date, and its length makes value[2] and value[5] valid.
  // 03-15-24 becomes two blanks and 240315, so the part keeps the field's length.
  if ((p.compared == 8 && flen == 8) || (p.compared == 10 && flen == 10)) {
    const char sep = value[2];
    if ((sep == '-' || sep == '/') && value[5] == sep) {
      const int year_len = flen == 10 ? 4 : 2;
      Text part = "  " + value.substr(static_cast<std::size_t>(flen - year_len)) + value.substr(0, 2) + value.substr(3, 2);
      Text upper = part;
      for (char& c : upper) c = static_cast<char>(xlat_[static_cast<unsigned char>(c)]);
      // A value spelled MM-DD-YY in letters stands for today's date. The test runs on the
      // translated copy, so small letters match too if the table maps them to capitals.
      if (upper.compare(static_cast<std::size_t>(year_len), 6, "YYMMDD") == 0) {
        const std::string year = year_len == 4 ? std::to_string(today_.year) : two_digits(today_.year);
        part = "  " + year + two_digits(today_.month) + two_digits(today_.day);
      }
      return part;
    }
  }
  if (flen > p.compared) return fitted(value.substr(static_cast<std::size_t>(p.start - 1), static_cast<std::size_t>(p.compared)), flen);
  return value;
}

Text SortKeyPlan::key(const CommonState& st) const {
  Text key;
  key.reserve(static_cast<std::size_t>(key_len_));
  for (const SortKeyPart& p : parts_) {
    Text part = fitted(part_text(st, p), p.length);
    // Translated first, so that a descending part keeps its order (the
    // reversed codes of digits fall among the small letters).
    for (char& c : part) {
      unsigned char x = xlat_[static_cast<unsigned char>(c)];
      // A (65) becomes 93 and B (66) becomes 92, so B sorts first; codes from 158 up stay as they
      // are.
      if (p.descending && x < 158) x = static_cast<unsigned char>(158 - x);
      c = static_cast<char>(x);
    }
    key += part;
  }
  return key;
}

}  // namespace zel
