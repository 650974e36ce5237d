#pragma once
// A data file shown through several screens has an index for each screen
// whose first stored field is another key: the master's ".IND" and the
// ".INS" of alternate screens. Data entry keeps the index of the screen in
// use up to date and logs every change in LOGFILE.LOG; afterwards the log
// is replayed onto each other index.
//
// LOGFILE.LOG holds the changes of one view at a time; LOGFILE.VEW beside
// it names the data file and the index it was written for. A log still
// holding changes when it is to be begun afresh (zel was killed, the
// terminal lost, the power gone before the end of data entry) was never
// replayed: every other index of its data file then gets a mark beside it
// (its control file's name with ".RBD") and is rebuilt from the data file
// at the next opening of a screen of that data file (note 61), as is every
// other index of a data file whose journal was recovered (those changes are
// not in the log). An index that cannot be rebuilt or brought up to date
// keeps its mark, and data entry through it is refused.

#include <string>
#include <vector>

namespace zel {

class Host;
struct CommonState;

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

// False (message 37 shown, the view to be refused) when another screen of
// dat_name has a journal: its interrupted session must be recovered first,
// by opening that screen.
bool other_journals_settled(Host& host);

// Marks every other index of dat_name as needing a rebuild.
void mark_other_indexes(Host& host);

// Before the log is begun afresh: a log that still holds changes marks
// the other indexes of the data file it was written for, and is removed.
void settle_log(Host& host);
// The log has been begun afresh for the view in use.
void note_log_owner(Host& host);
std::string log_owner_name(const CommonState& st);

// Rebuilds from the data file every other index of dat_name that carries a
// mark (note 61); one that cannot be rebuilt keeps its mark (message 55)
// and the result is false.
bool prepare_other_indexes(Host& host);

// True when the index in use carries a mark and was rebuilt from the data
// file (note 61), or carries none; false (message 55 shown) when it cannot
// be rebuilt: data entry through it is refused.
bool own_index_sound(Host& host);

// Builds every other index of dat_name afresh from the data file (the
// state holds a screen of the data file with its counters) and takes
// their marks away; false when one cannot be written.
bool rebuild_other_indexes(Host& host);

// Brings the other indexes of dat_name up to date from the log; returns
// with the view's names and counters as they were (loaded_group 0,
// ctl_dirty and group_dirty 0, state_code 0). Afterwards the log is
// empty. `changed` false: nothing was changed, only the log is emptied.
void update_other_indexes(Host& host, bool changed = true);

}  // namespace zel
