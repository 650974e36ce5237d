#pragma once
// The fields a compiled query tests, so that a pass over many records puts
// only those into field_value before the query is evaluated, and the rest
// only for a record that qualifies.

#include <vector>

namespace zel {

struct CommonState;

class QueryFields {
 public:
  // The fields named by the conditions of the compiled query (its text
  // fields and numeric fields, on either side of a comparison).
  explicit QueryFields(const CommonState& state);
  const std::vector<int>& fields() const { return fields_; }
  // field_value(f) for each of them, from dat_rec.
  void load(CommonState& state) const;

 private:
  std::vector<int> fields_;
};

// field_value(f) from dat_rec: field_attr(3,f) characters at record
// position field_attr(5,f), blank-filled; emptied for a field not in the
// data file. The value keeps its storage from record to record.
void load_field_from_record(CommonState& state, int f);

}  // namespace zel
