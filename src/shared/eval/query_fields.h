#pragma once
// The fields a compiled query tests, so that a pass over many records puts
// only those into field_value before the query is evaluated, and the rest
// only for a record that qualifies.

#include <vector>

#include "shared/eval/query_eval.h"
#include "shared/eval/query_plan.h"

namespace zel {

class Host;
struct CommonState;

class QueryFields {
 public:
  // The fields named by the conditions of the compiled query (its text
  // fields and numeric fields, on either side of a comparison).
  explicit QueryFields(const CommonState& state);
  const std::vector<int>& fields() const { return fields_; }
  // field_value(f) for each of them, from dat_rec.
  void load(CommonState& state) const;
  // Whether the record in dat_rec passes the query: judged straight on its
  // bytes when the flat form holds for the query (field_value is then left
  // as it was), else with the tested fields loaded and the tables evaluated.
  QueryVerdict judge(CommonState& state, const TodaySource& today) const;
  // The same as the programs call it: as evaluate_query, for dat_rec.
  int evaluate(Host& host, bool& error) const;
  bool flat() const { return plan_.usable(); }

 private:
  std::vector<int> fields_;
  QueryPlan plan_;
};

// field_value(f) from dat_rec: field_attr(3,f) characters at record
// position field_attr(5,f), blank-filled; emptied for a field not in the
// data file. The value keeps its storage from record to record.
void load_field_from_record(CommonState& state, int f);

}  // namespace zel
