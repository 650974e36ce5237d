// The selection file reader: the input is B:FUZZ.SEL, loaded as a report
// procedure loads its table (silently) into a five-field view. Whatever it
// holds, a table taken as loaded leaves sort keys and break rows on fields
// of the view, and the file is closed and left as it was.
#include "ask/selection_file.h"
#include "ask/selection_table.h"
#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = zel::fuzz::bytes(data, size);
  zel::fuzz::put_file('B', "FUZZ.SEL", input);
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  for (auto* t : {&st.field_label, &st.field_mask, &st.field_stmt, &st.field_heading}) t->clear();
  for (auto* a : {&st.field_selected, &st.field_width}) a->clear();
  st.field_attr.clear();
  st.sort_spec.clear();
  st.break_spec.clear();
  st.field_count = 5;
  const int lengths[] = {10, 8, 0, 6, 7};
  for (int f = 1; f <= 5; ++f) {
    st.field_attr(3, f) = static_cast<std::int16_t>(lengths[f - 1]);
    st.field_attr(5, f) = static_cast<std::int16_t>(f * 10);
    st.field_label(f) = "F" + std::to_string(f) + ":";
  }
  st.field_mask(4) = "2D";
  st.scr_name = "B:FUZZ.SCR";
  st.sel_name = "B:OLD.SEL";
  st.query.clear();
  st.query_values.clear();
  st.data_drive = "B";
  st.return_code = 9;
  try {
    const bool loaded = zel::load_table_quietly(fx.host(), "B:FUZZ");
    if (!loaded && st.sel_name != "B:OLD.SEL") __builtin_trap();
    if (loaded) {
      for (int k = 1; k <= st.sort_spec.upper(0) && st.sort_spec(k, 1) != 0; ++k)
        if (std::abs(st.sort_spec(k, 1)) > st.field_count) __builtin_trap();
      for (int r = 1; r <= st.break_count; ++r)
        if (st.break_spec(r, 1) < 1 || st.break_spec(r, 1) > st.field_count) __builtin_trap();
    }
  } catch (const zel::KeysExhausted&) {
  }
  if (fx.host().files().is_open(zel::kSelSlot)) __builtin_trap();
  return 0;
}
