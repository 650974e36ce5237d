#pragma once
// The menu items of zel: menu-items.txt in the home, one item per line,
// "number|code|Y-or-N|text" (blank lines and "#" comments allowed). The
// code is what the user types to choose the item, Y offers it, N keeps it
// out of the menus; the text is the rest of the line, quoted when its blanks
// at either end matter. Every menu of the programs lists item numbers into
// the text table that this file fills.

#include <string_view>

#include "outside/config_text.h"
#include "shared/state/common_state.h"

namespace zel {

// Reads the items into text_table(1..3, number), which must be sized
// already. A damaged file throws ConfigError naming `file_name` and the line.
void read_menu_items(std::string_view text, std::string_view file_name, CommonState& state);

}  // namespace zel
