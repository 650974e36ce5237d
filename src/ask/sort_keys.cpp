/*
 * Keeps the sort keys and break rows of the common state consistent with each other and with the
 * view's fields. Keys fill sort_spec from row 1 and end at the first field number 0, which the
 * counting and searching rely on. compute_sort_key_len has to run before complete_break_rows,
 * which copies the corrected starts and lengths into the breaks.
 */
#include "ask/sort_keys.h"

#include <algorithm>
#include <cstdlib>

#include "shared/state/common_state.h"
#include "shared/eval/number_format.h"
#include "shared/screen/view_display.h"

namespace zel {

bool decimal_capable(const CommonState& st, int f) {
  const std::string& mask = st.field_mask(f);
  return mask.size() == 2 && !st.numeric_classes.empty() && mask[1] == st.numeric_classes[0];
}

int key_rows(const CommonState& st) { return std::min<int>(st.field_count, st.sort_spec.upper(0)); }

int count_keys(const CommonState& st) {
  const int rows = key_rows(st);
  int n = 0;
  while (n < rows && st.sort_spec(n + 1, 1) != 0) ++n;
  return n;
}

int key_of(const CommonState& st, int f) {
  const int n = count_keys(st);
  for (int k = 1; k <= n; ++k)
    if (std::abs(st.sort_spec(k, 1)) == f) return k;
  return 0;
}

int break_of(const CommonState& st, int f) {
  const int n = std::min<int>(st.break_count, st.break_spec.upper(0));
  for (int r = 1; r <= n; ++r)
    if (st.break_spec(r, 1) == f) return r;
  return 0;
}

void compute_sort_key_len(CommonState& st) {
  int total = 0;
  const int rows = key_rows(st);
  for (int k = 1; k <= rows; ++k) {
    const int f = std::abs(st.sort_spec(k, 1));
    if (f == 0) break;
    if (f > st.field_count || st.field_attr(attr::kLength, f) <= 0) {
      // A key left over from another view ends the keys here.
      st.sort_spec(k, 1) = 0;
      break;
    }
    const int len = st.field_attr(attr::kLength, f);
    // The whole field counts even when the key uses a part of it: a numeric field of length 8 adds
    // 11.
    total += len + (is_numeric_field(st, f) ? 3 : 0);
    // A start outside the field falls back to 1, then the length is cut to what remains: start 4
    // and length 9 in a field of 10 become length 7.
    if (st.sort_spec(k, 2) < 1 || st.sort_spec(k, 2) > len) st.sort_spec(k, 2) = 1;
    if (st.sort_spec(k, 3) < 1) st.sort_spec(k, 3) = static_cast<std::int16_t>(len);
    if (st.sort_spec(k, 2) + st.sort_spec(k, 3) - 1 > len)
      st.sort_spec(k, 3) = static_cast<std::int16_t>(len - st.sort_spec(k, 2) + 1);
  }
  // Capped at the largest value a 16-bit integer holds.
  st.sort_key_len = static_cast<std::int16_t>(std::min(total, 32767));
}

void complete_break_rows(CommonState& st) {
  const int n = std::min<int>(st.break_count, st.break_spec.upper(0));
  int kept = 0;
  for (int r = 1; r <= n; ++r) {
    // Kept rows move up over dropped ones; kept never passes r, so no unread row is overwritten.
    const int k = key_of(st, st.break_spec(r, 1));
    if (k == 0 || st.break_spec(r, 1) == 0) continue;
    ++kept;
    st.break_spec(kept, 1) = st.break_spec(r, 1);
    st.break_spec(kept, 2) = st.sort_spec(k, 2);
    st.break_spec(kept, 3) = st.sort_spec(k, 3);
    st.break_spec(kept, 4) = st.break_spec(r, 4);
  }
  for (int r = kept + 1; r <= n; ++r)
    for (int j = 1; j <= 4; ++j) st.break_spec(r, j) = 0;
  if (kept != st.break_count) st.sort_done = 0;
  st.break_count = static_cast<std::int16_t>(kept);
}

void clear_sort_keys(CommonState& st) {
  // Only the field numbers are cleared, since a 0 there already ends the keys.
  for (int k = 1; k <= st.sort_spec.upper(0); ++k) st.sort_spec(k, 1) = 0;
  st.sort_done = 0;
}

int answer_number(std::string_view typed) {
  const auto first = typed.find_first_not_of(" _");
  if (first == std::string_view::npos) return -1;
  const auto last = typed.find_last_not_of(" _");
  int n = 0;
  for (std::size_t i = first; i <= last; ++i) {
    if (typed[i] < '0' || typed[i] > '9') return -1;
    n = n * 10 + (typed[i] - '0');
    // Stopping above 9999 keeps the next multiplication far from overflow; "12345" gives -1.
    if (n > 9999) return -1;
  }
  return n;
}

}  // namespace zel
