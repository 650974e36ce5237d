/*
 * Locates a field's lookup entries by arithmetic on its descriptor; lookup_entry checks nothing
 * itself, so call it only with an index below lookup_entry_count's result.
 */
#include "shared/lookup/lookup_rows.h"

#include "shared/state/common_state.h"
#include "shared/state/convert.h"

namespace zel {

int lookup_entry_count(const CommonState& st, int f) {
  if (f < 1 || f > st.stmt_desc.upper(2) || st.stmt_desc(3, 2, f) != lookup_state::kLoaded) return 0;
  const int first = st.stmt_desc(1, 1, f), last = st.stmt_desc(1, 2, f);
  const int width = st.stmt_desc(2, 1, f), in_last = st.stmt_desc(2, 2, f);
  const int rows = st.lookup_last;
  // Width 3 is the two id bytes plus at least one key character.
  if (width < 3 || first < 1 || last < first || (last - first) % width != 0) return 0;
  if (rows < 1 || rows > st.lookup_text.upper() || in_last < 1 || in_last > rows) return 0;
  // Every row must reach the end of the last band.
  const auto end = static_cast<std::size_t>(last - 1 + width);
  for (int r = 1; r <= rows; ++r)
    if (st.lookup_text(r).size() < end) return 0;
  // Columns 1 to 13, width 6, 10 rows and in_last 4 give 2 * 10 + 4 = 24.
  return (last - first) / width * rows + in_last;
}

std::string_view lookup_entry(const CommonState& st, int f, int i) {
  const int rows = st.lookup_last, width = st.stmt_desc(2, 1, f);
  // With 10 rows, i = 23 lands in band 2, row 4; zero rows would divide by zero.
  const int band = i / rows, row = i % rows + 1;
  const int col = st.stmt_desc(1, 1, f) + band * width;
  return std::string_view(st.lookup_text(row)).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width));
}

int lookup_data_column(const CommonState& st) { return st.lookup_name.upper(1); }

std::int16_t lookup_entry_id(std::string_view entry) { return bytes_int16(entry.substr(0, 2)); }

}  // namespace zel
