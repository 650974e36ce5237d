// The key range of a compiled query: the condition on the key field that a
// pass over the index can start and stop by.

#include <algorithm>
#include <string>

#include "ask/query_compiler.h"
#include "shared/common_state.h"

namespace zel {

namespace {
constexpr int kOr = 12;
}  // namespace

void derive_key_range(CommonState& st) {
  st.key_op = 0;
  // Every field operand of every condition listed in the sets must be
  // indexed for the query to be decided on an index entry.
  st.key_range_on = 1;
  for (int s = 1; s <= st.query_sets.upper(1) && st.key_range_on == 1; ++s) {
    const int m = std::min<int>(st.query_sets(2, s), st.query_terms.upper(0));
    for (int i = 1; i <= m && st.key_range_on == 1; i += 2) {
      const int c = st.query_terms(i, s);
      if (c <= 0 || !st.query_conds.contains(7, c)) continue;
      for (int side : {1, 5}) {
        if (st.query_conds(side, c) != 1 && st.query_conds(side, c) != 2) continue;
        const int f = st.query_conds(side + 1, c);
        if (!st.field_attr.contains(11, f) || st.field_attr(11, f) <= 0) {
          st.key_range_on = 0;
          break;
        }
      }
    }
  }

  if (st.query_sets.upper(1) >= 2 && st.query_sets(2, 2) > 0) return;
  const int m = std::min<int>(st.query_sets(2, 1), st.query_terms.upper(0));
  for (int i = 2; i <= m; i += 2)
    if (st.query_terms(i, 1) == kOr) return;

  int counted = 0;
  for (int i = 1; i <= m; i += 2) {
    const int c = st.query_terms(i, 1);
    if (c <= 0 || !st.query_conds.contains(7, c)) continue;
    auto is_key = [&](int side) {
      return (st.query_conds(side, c) == 1 || st.query_conds(side, c) == 2) && st.query_conds(side + 1, c) == st.key_field;
    };
    int key_side = is_key(1) ? 1 : is_key(5) ? 5 : 0;
    if (key_side == 0) continue;
    const int other = key_side == 1 ? 5 : 1;
    if (st.query_conds(other, c) != 4) break;
    const int start = st.query_conds(other + 1, c);
    const int len = st.query_conds(other + 2, c);
    st.key_value = start >= 1 && static_cast<std::size_t>(start - 1) <= st.query_values.size()
                       ? st.query_values.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(std::max(len, 0)))
                       : std::string();
    if (st.key_value.find('*') != std::string::npos) {
      st.key_op = 0;
      break;
    }
    int op = st.query_conds(4, c);
    if (key_side == 5) {
      static constexpr int kMirror[] = {0, 1, 4, 5, 2, 3, 6};
      if (op >= 0 && op <= 6) op = kMirror[op];
    }
    st.key_op = static_cast<std::int16_t>(op);
    if (st.query_flags.contains(c) && st.query_flags(c) == 1) {
      st.key_op = 0;
      break;
    }
    if (++counted == 2) {
      st.key_op = 0;
      break;
    }
  }
  if (st.key_op == 6) st.key_op = 0;
}

}  // namespace zel
