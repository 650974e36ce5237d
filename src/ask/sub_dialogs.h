#pragma once
// The dialogs ZELASK's menus call for the selection tables, forms, the
// selection display and the multi-record update values.
// Each returns the key code that ended it: F2 or F3 ask the caller to leave
// ZELASK, any other code goes back to the menu that called it. The dialogs
// here show nothing yet and return as if the user backed out at once.

#include <functional>
#include <string_view>

namespace zel {

class Host;

// Loading, saving and deleting a selection table of the view.
int load_table(Host& host);
int save_table(Host& host);
int delete_table(Host& host);
// Loads the named selection table without a word (report procedures);
// false when it was not loaded.
bool load_table_quietly(Host& host, std::string_view name);

// The current-selection display; `status_line` draws ZELASK's status line.
// F1 or its last item go back (the view's form drawn again), F2 / F3 leave.
int show_selections(Host& host, const std::function<void()>& status_line);

// The form name prompt of the output menu: F1 back to the output menu,
// F2 / F3 leave, kEnter a form was read.
int form_name_prompt(Host& host);
// Reads the form named by frm_name without a word (report procedures);
// false when no form was read.
bool read_form_quietly(Host& host);

// The entry of the multi-record update values: 0 back to the menu without
// values, kEnter values entered, F1 back to the output menu, F2 / F3 leave.
// `again`: a confirmation was asked before, so the values typed then are
// shown and kept.
int enter_update_values(Host& host, bool again);

}  // namespace zel
