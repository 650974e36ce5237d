#pragma once
// Reads the files of a master view back with the shared file routines and
// lists what is inconsistent: a control file that cannot be read or whose
// group table does not hold, ids that are not exactly 1 .. last_id, a chain
// out of key order, a group key in the table that is not what the group's
// highest entry gives, or an entry whose data record does not hold the
// entry's text. Nothing is written and no recovery is run. An empty list
// means the file set is sound.

#include <string>
#include <vector>

namespace zel {

class Host;

// Appends the problems of `view` (on `drive`, B: unless told) to `out`. The host's state
// holds the configuration; a routine that shows a message waits for a key
// on the host's keyboard. With `alternate` the index checked is the
// alternate screen's own (ALT.INS with ALT.CTS), ordered by the master
// field whose label the alternate's first stored field has; with
// `index_base` the index checked is index_base.INS with index_base.CTS.
void list_view_problems(Host& host, const std::string& view, std::vector<std::string>& out,
                        const std::string& alternate = {}, char drive = 'B', const std::string& index_base = {});

}  // namespace zel
