#pragma once
// Query evaluation: decides whether the current record, whose field values
// the caller has put into field_value, passes the compiled query that
// ZELASK built (query_terms, query_sets, query_conds, query_flags,
// query_values). It reads only the compiled tables, never the query text,
// walks the parenthesis sets without recursion, stops at the first decisive
// operand of a chain, and allocates nothing for ordinary operands.

#include "platform/clock.h"

namespace zel {

class Host;
struct CommonState;

// Where the evaluation takes today's date from when a condition compares
// with the placeholder date (MM-DD-YY and its forms): the host's clock, or
// a fixed date when there is no clock.
struct TodaySource {
  const Clock* clock = nullptr;
  Date fixed;
  Date get() const { return clock != nullptr ? clock->today() : fixed; }
};

struct QueryVerdict {
  int result = 0;   // 1 the record qualifies, 0 it does not
  int bug_set = 0;  // above 0: the compiled query is damaged in this set
};

// Evaluates the compiled query against field_value. Uses the work cells
// query_sets(1,s) and (3,s). A damaged compiled query (a connector slot
// holding neither AND nor OR, a set whose parent cannot be found, a
// condition that cannot have been compiled) gives result 0 and the set.
QueryVerdict judge_record(CommonState& state, const TodaySource& today);

// The evaluation as the programs call it, once per record while `query` is
// not empty: returns 1 when the record qualifies. A damaged compiled query
// shows "47-QUERY BUG " with the set number in the message area, waits for
// a key, sets `error` and returns 0 (the record does not qualify).
int evaluate_query(Host& host, bool& error);

}  // namespace zel
