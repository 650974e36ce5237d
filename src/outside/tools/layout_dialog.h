#pragma once
// The dialogs that start from an existing master view: changing its
// layout (its screen shown in the painter as it stands, the fields set up
// again, and, after a confirmation that says how many records are
// rewritten, the new layout written) and defining an alternate screen of
// it (the master's fields chosen by their labels and placed anew).

namespace zel {

class Host;

// Runs the change of a view's layout; a view rewritten opens at once for
// data entry and never returns.
void change_view_layout(Host& host);

// Runs the definition of an alternate screen; returns to the caller.
void define_alternate_screen(Host& host);

}  // namespace zel
