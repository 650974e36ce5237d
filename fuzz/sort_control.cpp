// The sort control file reader: the input is C:CONTROL.SRT, beside an
// INDEX.SRT of eight blocks. Whatever it holds, a table taken as read is
// sound, reading it back in order ends after at most its entries with
// record numbers in range, and the control file is closed again (a damaged
// one ends with its message).
#include "fuzz_host.h"
#include "shared/state/convert.h"
#include "shared/views/sort_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::put_file('C', "CONTROL.SRT", zel::fuzz::bytes(data, size));
  static const bool index = [] {
    std::string blocks;
    for (int b = 0; b < 8 * 16; ++b) blocks += zel::int16_bytes(static_cast<std::int16_t>(b % 40 + 1)) + "KEY" + std::to_string(b % 10) + "      ";
    zel::fuzz::put_file('C', "INDEX.SRT", blocks.substr(0, 8 * 512));
    return true;
  }();
  (void)index;
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  st.block_words = 256;
  st.sort_key_len = 10;
  st.group_capacity = 40;
  st.browse_pos = 1;
  try {
    zel::SortControl c;
    if (zel::read_sort_control(fx.host(), c)) {
      if (!zel::check_sort_control(c, st.block_words, 8).empty()) __builtin_trap();
      zel::SortedReader reader(fx.host(), c);
      int n = 0;
      for (int rec; (rec = reader.next()) != 0 && rec != -1; ++n)
        if (rec < 1 || rec > c.last_id || n > c.entries_plus_one) __builtin_trap();
    }
  } catch (const zel::KeysExhausted&) {
  }
  if (fx.host().files().is_open(zel::sort_slot::kControl)) __builtin_trap();
  return 0;
}
