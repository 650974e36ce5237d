#pragma once
// The sort of a report: every qualifying record of the open view, read in
// index order from the current key range and position counter, gets its
// sort key; the keys are collected in batches and inserted into the sorted
// index, which is written to INDEX.SRT and CONTROL.SRT at the end.

#include "shared/views/view_files.h"

namespace zel {

struct SortOutcome {
  enum class Kind {
    sorted,      // the work files hold `entries` entries
    no_keys,     // sort_spec names no field of the view: sort_key_len is now 0
    none_found,  // no record qualified; no file was written
    bad_data,    // an index entry names a record outside 1..last_id (position, id)
    failed,      // a file could not be read or written (its message was shown)
    key_too_long,  // no entry of the key fits an index block
    too_many,      // more entries than the control file's columns can describe
  };
  Kind kind = Kind::failed;
  int entries = 0;
  int position = 0;
  int id = 0;
};

// Sorts with batches of `batch_size` keys (at least 1). Shows no message
// of its own except those of failed file operations.
SortOutcome sort_records(ViewFiles& files, int batch_size);

// The batch size of a sort: INT(2000 / sort_key_len), at most
// cfg_group_capacity, at least 1.
int sort_batch_size(const CommonState& state);

}  // namespace zel
