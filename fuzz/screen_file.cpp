// The screen file reader: the input is C:STOCK.SCR; its fields are counted,
// read into the field tables and laid out as a master screen's. The first
// byte chooses the calling program (its state code) and the field limit.
#include "shared/views/screen_file.h"

#include "fuzz_host.h"
#include "shared/views/view_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::int16_t kCodes[] = {0, 2, 9, 20};
  zel::fuzz::put_file('C', "STOCK.SCR", zel::fuzz::bytes(data + 1, size - 1));
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  st.state_code = kCodes[data[0] & 3];
  st.max_fields = (data[0] & 4) ? 3 : 99;  // the tables stay sized for 99
  st.field_count = 0;
  for (auto* t : {&st.field_label, &st.field_mask, &st.field_stmt, &st.field_file}) t->clear();
  st.field_attr.clear();
  zel::set_view_names(st, 'C', "STOCK");
  try {
    zel::count_screen_fields(fx.host());
    if (st.field_count > st.max_fields) __builtin_trap();
    if (st.field_count <= 0) return 0;
    (void)zel::read_screen_fields(fx.host());
    (void)zel::set_master_positions(st);
  } catch (const zel::KeysExhausted&) {
  }
  return 0;
}
