#pragma once
// The dialogs ZELASK's menus call for the selection display and the
// multi-record update values (the tables and forms: selection_table.h,
// form_read.h). Each returns the key code that ended it: F2 or F3 ask the
// caller to leave ZELASK, any other code goes back to the menu that called
// it.

#include <functional>

namespace zel {

class Host;

// The current-selection display; `status_line` draws ZELASK's status line.
// F1 or its last item go back (the view's form drawn again), F2 / F3 leave.
int show_selections(Host& host, const std::function<void()>& status_line);

// The entry of the multi-record update values: 0 back to the menu without
// values, kEnter values entered, F1 back to the output menu, F2 / F3 leave.
// `again`: a confirmation was asked before, so the values typed then are
// shown and kept.
int enter_update_values(Host& host, bool again);

}  // namespace zel
