// The sorted index reader: the input is C:INDEX.SRT, described by a sound
// CONTROL.SRT of two groups of 20 entries. Whatever the blocks hold (or
// however short the file), the records read back lie in 1..last_id, a bad
// one ends the reading, and there are never more than the entries.
#include "fuzz_host.h"
#include "shared/views/sort_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::put_file('C', "INDEX.SRT", zel::fuzz::bytes(data, size));
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  st.block_words = 64;  // 128-byte blocks: 10 entries of a 10-character key
  st.browse_pos = static_cast<std::int16_t>(size % 7);
  zel::SortControl c;
  c.key_len = 10;
  c.last_id = 40;
  c.capacity = 20;
  c.entries_plus_one = 41;
  c.record_count = 40;
  c.groups = {{1, 20, 2, "KEY1      "}, {3, 20, 0, "KEY9      "}};
  try {
    if (zel::open_sort_index(fx.host()) != zel::FileError::none) return 0;
    zel::SortedReader reader(fx.host(), c);
    int n = 0;
    for (int rec; (rec = reader.next()) != 0 && rec != -1; ++n)
      if (rec < 1 || rec > 40 || n >= 40) __builtin_trap();
  } catch (const zel::KeysExhausted&) {
  }
  return 0;
}
