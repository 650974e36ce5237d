#pragma once
// The records a data extract or a move/copy takes from the view open on a
// job's machine: those that pass the query (within its key range), in the
// order of the sort keys when a sort order is set, otherwise in key order;
// and the fields it gives, those selected for output.

#include <string>
#include <vector>

namespace zel {

class PackHost;
struct CommonState;

struct SelectedRecord {
  int id = 0;       // the record's id in the data file when it was read
  std::string rec;  // the data record, dat_reclen bytes
};

// Reads the qualifying records of the open view. The key range is derived
// afresh from the compiled query in the state (browse_pos from 1). Throws
// JobError when a file cannot be read or an index entry names no record.
std::vector<SelectedRecord> select_records(PackHost& pack);

// The fields marked for output (field_selected 1) that hold a value in the
// record, in field order; every stored field when none is marked.
std::vector<int> output_fields(const CommonState& st);

// The stored value of field f in a data record.
std::string field_text(const CommonState& st, const std::string& rec, int f);

}  // namespace zel
