#pragma once
// A data file shown through several screens has an index for each screen
// whose first stored field is another key: the master's ".IND" and the
// ".INS" of alternate screens. Data entry keeps the index of the screen in
// use up to date and logs every change in LOGFILE.LOG; afterwards the log
// is replayed onto each other index.
//
// While a view's changes are not yet replayed, each other index carries a
// mark beside it (its control file's name with ".RBD"): a mark left behind
// by an interrupted session (a kill, a lost terminal, a power loss) makes
// the next opening of any screen of the data file rebuild that index from
// the data file, before the log is begun afresh. An index that cannot be
// brought up to date keeps its mark, and data entry through it is refused
// until it is rebuilt.

#include <string>
#include <vector>

namespace zel {

class Host;

// One other index of a data file.
struct OtherIndex {
  std::string screen;  // "B:CUSTCITY"
  std::string ind;     // "B:CUSTCITY.INS"
  std::string ctl;     // "B:CUSTCITY.CTS"
  int key_at = 0;      // position of its key in the entry text
  int key_len = 0;
};

// The indexes of dat_name other than ind_name, from the screens that
// SCREEN.ADM lists for the data file (every access name). A screen whose
// file cannot be read or whose first stored field is not an indexed field
// of the master shows message 54 (when `tell`) and is left out.
std::vector<OtherIndex> other_indexes(Host& host, bool tell);

// The mark of an index: its control file's stored name with ".RBD".
std::string rebuild_mark(const std::string& ctl);

// Before the log is begun afresh for the view in use: replays the journals
// of the other screens of its data file, rebuilds from the data file every
// other index that a mark says is behind (note 61), then marks every other
// index as waiting for this session's log. False when an index that must
// be rebuilt cannot be (message 55 shown); the view's files are sound then.
bool prepare_other_indexes(Host& host);

// True when the index in use carries a mark and was rebuilt from the data
// file (note 61), or carries none; false (message 55 shown) when it cannot
// be rebuilt: data entry through it is refused.
bool own_index_sound(Host& host);

// Brings the other indexes of dat_name up to date from the log; returns
// with the view's names and counters as they were (loaded_group 0,
// ctl_dirty and group_dirty 0, state_code 0). `changed` false: nothing
// was changed, the marks of this session are taken away.
void update_other_indexes(Host& host, bool changed = true);

}  // namespace zel
