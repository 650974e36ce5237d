// The form file reader: the input is B:FUZZ.FRM, read into the form item
// table of a five-field view. Whatever it holds, the items read fit the
// table, each is bound to no field or to a field of the view with a
// length, and the file is closed.
#include "shared/forms/form_file.h"

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::put_file('B', "FUZZ.FRM", zel::fuzz::bytes(data, size));
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  st.field_label.clear();
  st.field_attr.clear();
  st.form_col.clear();
  st.form_label.clear();
  st.field_count = 5;
  const int lengths[] = {10, 8, 0, 6, 7};
  const char* labels[] = {"NAME:", "CITY:", "SECTION", "COST:", "TOTAL:"};
  for (int f = 1; f <= 5; ++f) {
    st.field_attr(3, f) = static_cast<std::int16_t>(lengths[f - 1]);
    st.field_label(f) = labels[f - 1];
  }
  const zel::FormReading r = zel::read_form_file(fx.host(), "B:FUZZ.FRM");
  if (r.items < 0 || r.items > zel::form_table_size(st)) __builtin_trap();
  for (int i = 1; i <= r.items; ++i) {
    const int f = st.form_col(5, i);
    if (f != 0 && (f < 1 || f > st.field_count || st.field_attr(3, f) <= 0)) __builtin_trap();
    if (st.form_col(1, i) < 0 || st.form_col(2, i) < 0 || st.form_col(3, i) < 0) __builtin_trap();
  }
  if (fx.host().files().is_open(zel::kFormSlot)) __builtin_trap();
  return 0;
}
