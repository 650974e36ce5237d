#pragma once
// The records a report takes from the open view, in the view's index
// order: the groups are followed in chain order from group 1, passing the
// entries before the position counter browse_pos; the key range (key_op,
// key_value) skips groups and entries below it and ends the scan above it
// (operator 1 takes only keys that begin with the value); the query, when
// there is one, passes only qualifying records (tested on the index entry
// first when key_range_on is 1). Each record delivered is in dat_rec and
// field_value.

#include <optional>

#include "shared/eval/query_fields.h"
#include "shared/views/view_files.h"

namespace zel {

class RecordScan {
 public:
  enum class Step { record, end, bad_data, failed };

  // With `test_query` false every record in the key range is delivered and
  // no data record is read (a look-up by key).
  RecordScan(ViewFiles& files, bool test_query = true);

  // The next record. bad_data: an entry names a record outside
  // 1..last_id (position() and id() say which); failed: a file or the
  // query could not be read (its message was shown).
  Step next();
  int id() const { return id_; }
  // The entry's position in key order (1-based).
  int position() const { return counter_; }

 private:
  bool load_fields(int id);

  ViewFiles& files_;
  Host& host_;
  bool test_query_;
  int group_ = 1;
  int counter_ = 0;   // entries passed
  int entry_ = 0;     // the next entry of the loaded group
  int steps_ = 0;
  bool in_group_ = false;
  bool ended_ = false;
  int id_ = 0;
  std::optional<QueryFields> query_fields_;  // made at the first record
};

}  // namespace zel
