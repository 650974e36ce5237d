#pragma once
// The scrolling name list of a table or form prompt: answering the prompt
// with "S" shows, one at a time in the prompt's input area, the names that
// FORM.ADM registers for the current view and access name, and lets the
// user step through them with the arrow keys and pick one with Enter.

#include <string>

namespace zel {

class Host;

enum class NameKind { kForm = 0, kTable = 1 };

struct NamePick {
  std::string name;   // the picked name (8 characters at most), or empty
  int key_code = 0;   // 5-7 when F1-F3 ended the list, 11 for F4 (help)
  bool no_names = false;  // the view has no entry of the kind for this access name
};

// Shows the list in the input area that starts at column `column` of row
// msg_row. An unreadable registry ends the list as if nothing was picked.
NamePick pick_name(Host& host, NameKind kind, int column);

}  // namespace zel
