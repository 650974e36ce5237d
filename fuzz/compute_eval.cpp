// Compute evaluation: a statement that compiles evaluates without faults
// for any field values. The first byte chooses the field that holds the
// statement, the first line is the statement, the lines after it are the
// values of fields 1, 2, ...
#include "shared/eval/compute_eval.h"

#include "compute/compute_fixture.h"
#include "fuzz_host.h"
#include "lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const zel::CommonState view = [] {
    zel::CommonState s;
    zel::fill_compute_view(s);
    return s;
  }();
  zel::CommonState st = view;
  const int f = data[0] % 8 + 1;
  const zel::fuzz::Lines lines = zel::fuzz::split_lines(zel::fuzz::bytes(data + 1, size - 1));
  if (zel::compile_as(st, lines.head, f, 1).number != 0) return 0;
  for (std::size_t k = 0; k < lines.rest.size() && static_cast<int>(k) < st.field_count; ++k)
    st.field_value(static_cast<int>(k) + 1) = lines.rest[k];
  (void)zel::evaluate_compute(st, 1, f, zel::Date{12, 31, 1999});
  // Report totals hand the evaluation numbers of any size.
  (void)zel::evaluate_compute(st, 1, f, zel::Date{2, 29, 2000}, [&](int field) {
    return field % 2 == 0 ? 1e307 * static_cast<double>(field) : -1e-300 * static_cast<double>(field);
  });
  return 0;
}
