#pragma once
// The help viewer and the note pad, which every menu and prompt offers on
// F4 and on the note-pad key.
//
// The help file is a file of fixed records of help_reclen bytes, one page
// per record; the layout lines help_layout(1..5, j), j = 1 .. help_available,
// place stretches of a record on the screen (row, column, length, column
// offset, start in the record), and a stretch written "{" text "}" shows in
// the highlight colours. The topic index (help_info(2) topics, help_key(k)
// in ascending order, help_rec(k) the record of topic k) tells which page a
// topic key finds. The note pad is note_lines(1..3) of the common state, so
// it survives every hand-over.

#include <string>
#include <string_view>

namespace zel {

class Host;
struct CommonState;

// The file slot the help file is read on while the viewer runs; no other
// routine uses it.
constexpr int kHelpSlot = 15;

// Shows the page of `topic` and lets the user page, choose other topics and
// use the note pad until help is left. Returns at once when help is not
// available, the topic is empty, longer than the selection line or not
// found, or the help file cannot be read. The caller redraws its screen;
// the viewer leaves the menu items and the frame style as it found them.
void show_help(Host& host, std::string_view topic);

// The note pad. With key_code::kNotePad (53) the three lines are shown and
// edited; with -53 they are only shown.
void note_pad(Host& host, int mode);

// The topic k that `topic` finds in the topic index (the first key that
// begins with it), or 0 when it is not found.
int find_help_topic(const CommonState& state, std::string_view topic);

// The name the help file is opened by: the drive of help_name, data_dir,
// and the rest of help_name.
std::string help_file_name(const CommonState& state);

// Fills the topic index from the help file itself: page r is topic r, and
// its key is the text of the page under the selection line (trailing blanks
// dropped). help_last_key is set to the last key when it is empty. Returns
// the number of topics (0 when the file cannot be read).
int load_help_topics(Host& host);

}  // namespace zel
