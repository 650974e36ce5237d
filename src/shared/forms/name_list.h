#pragma once
// The scrolling name list of a table or form prompt: answering the prompt
// with "S" shows, one at a time in the prompt's input area, the names that
// FORM.ADM registers for the current view and access name, and lets the
// user step through them with the arrow keys and pick one with Enter.

#include <string>
#include <string_view>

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

// What the user did at a name prompt.
struct NameAnswer {
  int key = 0;         // the key code that ended the input
  std::string buffer;  // the input area as it was left
  int column = 0;      // the area's first column on row msg_row
  bool unchanged = false;  // the area was left as it was shown
};

// The name prompt of a table or form: in the cleared message area, `label`,
// an 8-character input area showing `shown` and "( S - <what> NAME
// SELECTION )" beside it, all in the prompt colour; the area is edited for
// letters, digits and blanks only.
NameAnswer ask_name(Host& host, std::string_view label, std::string shown, std::string_view what);

}  // namespace zel
