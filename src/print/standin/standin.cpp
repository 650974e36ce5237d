// Stand-in until the shared report modules land (deleted then).
#include <cstdio>
#include "shared/common_state.h"
#include "shared/convert.h"
#include "shared/number_format.h"
#include "shared/sort_files.h"
namespace zel {
// The width is a minimum for snprintf, so a number that is too long is kept whole and flagged:
// 1234.5 with width 5 and 2 decimals gives "1234.50", 7 characters, and overflow. Negative
// decimals count as 0.
FormattedNumber format_number(std::string_view text, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals < 0 ? 0 : decimals, text_value(text));
  FormattedNumber f{buf, false};
  if (width > 0 && static_cast<int>(f.text.size()) > width) f.overflow = true;
  return f;
}
// The width must not be negative, as the cast would turn it into a huge length.
std::string exponent_form(std::string_view, int width) { return std::string(static_cast<std::size_t>(width), '*'); }
int field_decimals(const CommonState& state, int field) {
  const Text& m = state.field_mask(field);
  if (m.size() == 2 && state.numeric_classes.size() > 1 && m[1] == state.numeric_classes[1]) return 0;
  // The first mask character encodes the decimals as an offset from '#' (35): '%' is 37 and gives
  // 2, provided that attribute 3 of the field is larger. Otherwise the default of 2 applies.
  if (m.size() == 2 && m[0] - 35 < state.field_attr(3, field)) return m[0] - 35;
  return 2;
}
bool is_numeric_field(const CommonState& state, int field) {
  const Text& m = state.field_mask(field);
  return m.size() == 2 && state.numeric_classes.find(m[1]) != std::string::npos;
}
std::string thousands_separators(const CommonState&, std::string_view text, int) { return std::string(text); }
SortGeometry sort_geometry(const CommonState&) { return {}; }
std::string sort_index_name(const CommonState& state) { return state.adm_path + "INDEX.SRT"; }
std::string sort_control_name(const CommonState& state) { return state.adm_path + "CONTROL.SRT"; }
// Opening, writing and reading all report failure, and read_sort_control leaves the caller's
// control data untouched.
FileError open_sort_index(Host&) { return FileError::not_found; }
bool write_sort_control(Host&, const SortControl&) { return false; }
bool read_sort_control(Host&, SortControl&) { return false; }
SortedReader::SortedReader(Host& host, const SortControl&) : host_(host) {}
// Returns 0 on every call; the cast only marks host_ as used.
int SortedReader::next() { (void)host_; return 0; }
}  // namespace zel
