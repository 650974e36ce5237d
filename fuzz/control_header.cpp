// The control file header reader: the input is C:STOCK.CTL. Whatever it
// holds, a header taken as read has counters that agree, and the file is
// closed again (a damaged or empty one ends with its message).
#include "fuzz_host.h"
#include "shared/views/screen_file.h"
#include "shared/views/view_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::put_file('C', "STOCK.CTL", zel::fuzz::bytes(data, size));
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  zel::set_view_names(st, 'C', "STOCK");
  st.state_code = 0;
  st.key_len = 5;
  st.cfg_group_capacity = 40;
  try {
    const zel::ControlHeader h = zel::read_control_header(fx.host());
    if (h == zel::ControlHeader::read && (st.next_id != st.last_id + 1 || st.group_count < 1)) __builtin_trap();
  } catch (const zel::KeysExhausted&) {
  }
  if (fx.host().files().is_open(4)) __builtin_trap();
  return 0;
}
