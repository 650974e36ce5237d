// The group table reader of a control file. The input is C:CUST.CTL up to
// its first character 26 and C:CUST.IND after it, for the key geometry of
// the demo customer view. A table that is accepted must be one that every
// group along the chain can be read from without faults, and one that is
// written back reads back the same.
#include "fuzz_host.h"
#include "shared/views/screen_file.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in = zel::fuzz::bytes(data, size);
  const std::size_t cut = std::min(in.find('\x1A'), in.size());
  zel::fuzz::put_file('C', "CUST.CTL", in.substr(0, cut));
  zel::fuzz::put_file('C', "CUST.IND", cut < in.size() ? in.substr(cut + 1) : std::string_view());
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  st.state_code = 0;
  zel::set_view_names(st, 'C', "CUST");
  st.group_tab.clear();
  st.group_key.clear();
  st.entry_id.clear();
  st.entry_text.clear();
  st.loaded_count = 0;
  st.group_dirty = 0;
  st.ctl_dirty = 0;
  st.field_count = 1;
  st.key_field = 1;
  st.key_len = 5;
  st.ind_len = 5;
  st.field_attr(3, 1) = 5;
  st.field_attr(5, 1) = 1;
  st.field_attr(11, 1) = 1;
  st.dat_reclen = 5;
  try {
    if (zel::read_control_header(fx.host()) != zel::ControlHeader::read) return 0;
    st.loaded_group = 0;
    zel::ViewFiles files(fx.host());
    if (files.open_index() != zel::FileError::none) __builtin_trap();
    if (!files.read_group_table()) return 0;
    if (!files.sound()) __builtin_trap();
    // Walk the chain as a report does: every group, every entry.
    int g = st.group_count > 0 ? 1 : 0;
    for (int steps = 0; g != 0; ++steps) {
      if (steps >= st.group_count) __builtin_trap();  // the check let a loop through
      if (!files.load_group(g)) return 0;
      std::int16_t id = 0;
      zel::Text text;
      for (int i = 1; i <= st.loaded_count; ++i)
        if (!files.read_entry(g, i, id, text)) return 0;
      g = st.group_tab(3, g);
    }
    const zel::CommonState before = st;
    if (!files.write_control_file()) return 0;
    st.group_tab.clear();
    st.group_key.clear();
    if (zel::read_control_header(fx.host()) != zel::ControlHeader::read || !files.read_group_table())
      __builtin_trap();
    if (st.last_id != before.last_id || st.group_count != before.group_count || st.next_id != before.next_id ||
        st.record_count != before.record_count || st.group_capacity != before.group_capacity)
      __builtin_trap();
    for (int k = 1; k <= st.group_count; ++k) {
      for (int a = 1; a <= 3; ++a)
        if (st.group_tab(a, k) != before.group_tab(a, k)) __builtin_trap();
      if (st.group_key(k) != before.group_key(k)) __builtin_trap();
    }
  } catch (const zel::KeysExhausted&) {
  }
  return 0;
}
