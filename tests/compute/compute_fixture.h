#pragma once
// A small view for compute statements: numeric fields 1-3, a date field 4
// (MM/DD/YY), a text field 5, a numeric field 6 and a COMPUTE-DATE field 7
// that take statements, and a label-only field 8.

#include <string>

#include "shared/eval/compute_compiler.h"
#include "shared/state/common_state.h"

namespace zel {

inline void fill_compute_view(CommonState& st) {
  st.max_fields = 12;
  st.max_compute_fields = 10;
  st.max_compute_sets = 5;
  st.max_compute_ops = 20;
  st.compute_ops = "+-*/^><";
  st.numeric_classes = "FI";
  st.num_tolerance = 1e-6;
  st.dimension_arrays();
  st.field_count = 8;
  struct Field { int len; const char* mask; const char* stmt; int kind; };
  const Field fields[] = {
      {8, "$F", "", 4},  {8, "$F", "", 4},  {8, "$F", "", 4},  {8, "%N$L%N$L%N", "MM/DD/YY", 11},
      {3, "&A", "", 0},  {10, "$F", "", 2}, {10, "", "", 12}, {0, "", "", 0},
  };
  for (int f = 1; f <= 8; ++f) {
    const Field& d = fields[f - 1];
    st.field_attr(3, f) = static_cast<std::int16_t>(d.len);
    st.field_attr(17, f) = static_cast<std::int16_t>(d.kind);
    st.field_mask(f) = d.mask;
    st.field_stmt(f) = d.stmt;
    st.field_label(f) = "FIELD" + std::to_string(f) + ":";
  }
}

// Puts `statement` into field f and compiles it as statement c.
inline ComputeError compile_as(CommonState& st, const std::string& statement, int f = 6, int c = 1) {
  st.field_stmt(f) = statement;
  return compile_compute_statement(st, f, c);
}

}  // namespace zel
