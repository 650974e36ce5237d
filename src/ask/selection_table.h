#pragma once
// ZELASK's selection tables: the table name prompt, and saving, loading and
// deleting a table of the view with its entry in FORM.ADM. Each dialog
// returns the key that ended it: F2 or F3 ask the caller to leave ZELASK,
// any other code goes back to the menu that called it.

#include <string>
#include <string_view>

#include "ask/dialog_hooks.h"

namespace zel {

class Host;

inline constexpr int kSelSlot = 20;  // a selection file, for one read or one write

int load_table(Host& host, const DialogHooks& hooks);
int save_table(Host& host, const DialogHooks& hooks);
int delete_table(Host& host, const DialogHooks& hooks);

// Loads the named table ("B:NAME", with or without ".SEL") without a word,
// as a report procedure does; false when it was not loaded.
bool load_table_quietly(Host& host, std::string_view name);

// The state of a name in FORM.ADM after a lookup.
struct RegistryLookup {
  int state = 3;  // 1 new, 2 registered for this view, 3 in use by another view (or unreadable), 4 to remove
  int pos = 0;    // the entry (1-based) it has or will get
};
// Looks the table `path` ("B:NAME.SEL") up for the view and access name;
// shows 57 for another view's table unless `quiet`.
RegistryLookup lookup_table(Host& host, const std::string& path, bool quiet);
// Adds (state 1) or removes (state 4) the entry; other states change
// nothing. False when FORM.ADM could not be rewritten.
bool update_registry(Host& host, const RegistryLookup& lookup, const std::string& path);

// Writes the table of the current selection as `path` whole (beside the
// old file first, then renamed over it). 0 when written; otherwise the
// number of the message that says why not (57 write failure, 75 too many
// fields, 76 record 1 overflows).
int write_selection_file(Host& host, const std::string& path);

}  // namespace zel
