#pragma once
// How ZELASK's menus reach the query prompt and the key range of the
// compiled query.

#include <functional>

namespace zel {

class Host;
struct CommonState;

// The query prompt; returns the key that ended it (F2 / F3 leave ZELASK).
// `redraw_screen` draws the view screen and the field numbers again after
// help, `status_line` redraws ZELASK's status line.
int ask_query(Host& host, const std::function<void()>& redraw_screen, const std::function<void()>& status_line);

// Derives key_range_on, key_op and key_value from the compiled query.
void ask_key_range(CommonState& state);

}  // namespace zel
