// The menu item reader: any menu-items.txt either fills the text table or is
// refused with ConfigError.
#include "outside/menu_items.h"

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static zel::CommonState state = [] {
    zel::CommonState s;
    zel::fuzz::demo_settings(s);
    return s;
  }();
  state.text_table.clear();
  try {
    zel::read_menu_items(zel::fuzz::bytes(data, size), "menu-items.txt", state);
  } catch (const zel::ConfigError&) {
  }
  return 0;
}
