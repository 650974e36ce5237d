// The FORM.ADM reader: the input is C:FORM.ADM. The name list runs over it
// (it ends when the empty key script does), and a table is registered in
// it: a new name adds exactly one entry after the ones there, and no entry
// is lost or changed.
#include "ask/selection_table.h"
#include "fuzz_host.h"
#include "shared/forms/form_registry.h"
#include "shared/forms/name_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::put_file('C', "FORM.ADM", zel::fuzz::bytes(data, size));
  zel::fuzz::FuzzHost& fx = zel::fuzz::FuzzHost::fresh();
  zel::CommonState& st = fx.state();
  st.scr_name = "B:ALT.SCR";
  st.access_name = "DEMO";
  st.help_available = 0;
  try {
    (void)zel::pick_name(fx.host(), zel::NameKind::kTable, 21);
  } catch (const zel::KeysExhausted&) {
  }
  zel::FormRegistry before;
  if (!zel::read_form_registry(fx.host(), before)) return 0;
  const zel::RegistryLookup lookup = zel::lookup_table(fx.host(), "B:FUZZTAB.SEL", true);
  if (!zel::update_registry(fx.host(), lookup, "B:FUZZTAB.SEL")) __builtin_trap();
  zel::FormRegistry after;
  if (!zel::read_form_registry(fx.host(), after)) __builtin_trap();
  const int added = lookup.state == 1 ? 1 : 0;
  if (after.entries != before.entries + added) __builtin_trap();
  for (int e = 0; e < before.entries; ++e)
    if (after.records[static_cast<std::size_t>(e)] != before.records[static_cast<std::size_t>(e)]) __builtin_trap();
  if (fx.host().files().is_open(zel::kRegistrySlot)) __builtin_trap();
  return 0;
}
