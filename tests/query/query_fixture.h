#pragma once
// A view of hand-made fields for the query tests, without a screen.
//   1 NAME   text 10, indexed (the key field)
//   2 CODE   text 10
//   3 CITY   text 20
//   4 STREET text 20
//   5 TOTAL  numeric 20 (too long for a numeric comparison)
//   6 COUNT  numeric 6
//   7 DATE   text 8   ("MM-DD-YY")
//   8 DATE10 text 10  ("MM-DD-YYYY")
//   9 SECRET text 5, hidden on an alternate screen
//  10 AMOUNT numeric 8, indexed

#include <string>
#include <vector>

#include "ask/query_prompt.h"
#include "shared/state/common_state.h"

namespace zel::testing {

inline void add_field(CommonState& st, int f, int len, bool numeric, bool indexed = false, int display = 0) {
  st.field_attr(3, f) = static_cast<std::int16_t>(len);
  st.field_attr(5, f) = 1;
  st.field_attr(7, f) = static_cast<std::int16_t>(display);
  st.field_attr(11, f) = indexed ? 1 : 0;
  st.field_mask(f) = numeric ? "%N" : "%X";
}

inline void make_view(CommonState& st) {
  st.max_fields = 20;
  st.max_query_sets = 5;
  st.max_query_conditions = 10;
  st.numeric_classes = "N9";
  st.num_tolerance = 1e-6;
  st.xlat_from = "abcdefghijklmnopqrstuvwxyz";
  st.xlat_to = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  st.msg_row = 22;
  st.win_col = 2;
  st.win_width = 78;
  st.bottom_row = 24;
  st.scr_width = 80;
  st.dimension_arrays();
  st.field_count = 10;
  st.key_field = 1;
  st.key_len = 10;
  add_field(st, 1, 10, false, true);
  add_field(st, 2, 10, false);
  add_field(st, 3, 20, false);
  add_field(st, 4, 20, false);
  add_field(st, 5, 20, true);
  add_field(st, 6, 6, true);
  add_field(st, 7, 8, false);
  add_field(st, 8, 10, false);
  add_field(st, 9, 5, false, false, 3);
  add_field(st, 10, 8, true, true);
  for (int f = 1; f <= st.field_count; ++f) st.field_value(f) = std::string(static_cast<std::size_t>(st.field_attr(3, f)), ' ');
}

// Compiles `text` as the query; the result of the compile.
inline CompileResult compile(CommonState& st, const std::string& text) {
  st.query = text;
  return compile_query(st);
}

// The entries of set s of the compiled query.
inline std::vector<int> set_entries(const CommonState& st, int s) {
  std::vector<int> out;
  for (int i = 1; i <= st.query_sets(2, s); ++i) out.push_back(st.query_terms(i, s));
  return out;
}

// Column c of the condition table: kind, reference, length, comparison,
// kind, reference, length.
inline std::vector<int> condition(const CommonState& st, int c) {
  std::vector<int> out;
  for (int k = 1; k <= 7; ++k) out.push_back(st.query_conds(k, c));
  return out;
}

}  // namespace zel::testing
