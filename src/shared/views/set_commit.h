#pragma once
// A set of a view's files replaced together (a change of the view's
// layout): every new file is written beside its place first; then a commit
// file beside the data file ("B:CUST.DAT" -> "B:CUST.NEW") lists, for each
// member, its place, the new file and the name the old file is kept under;
// then the old files are moved aside and the new ones into place, and the
// old ones and the commit file are removed. A commit file found when a
// view is opened means the new set was complete and checked when the
// moves began: the moves are finished then, so that an interruption leaves
// the old set or the new one, never a mixture.

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_slots.h"

namespace zel {

class Host;

// Names as the drives name them ("B:" + data_dir + "CUST.DAT").
struct SetMember {
  std::string final_name;
  std::string fresh_name;
  std::string backup_name;
};

// The commit file of the set of data file `dat_name` (a stored name).
std::string commit_file_name(std::string_view dat_name);

// Writes the commit file (forced to the disk); the name is the stored one.
FileError write_commit_file(Host& host, std::string_view stored, const std::vector<SetMember>& members);

// Finishes the set of the commit file `stored` when there is one: each new
// file still beside its place is moved into it, the old files kept aside
// are removed, then the commit file. True when there was none or the set
// is finished; false when a move fails (the commit file stays, and the
// next opening tries again).
bool finish_commit(Host& host, std::string_view stored);

}  // namespace zel
