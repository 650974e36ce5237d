#pragma once
// The key range of the compiled query: whether the query can be decided on
// index entries alone (every field it names is indexed), and the condition
// on the key field by which a pass over the index in key order can start
// and stop early.

namespace zel {

struct CommonState;

// Sets key_range_on, key_op and key_value from the compiled query, key_field
// and the index marks of the fields. key_op 0 means no key range: the query
// uses parentheses, an OR, a key condition against another field, a
// wildcard, a scan, "<>", or more than one key condition.
void derive_query_key_range(CommonState& state);

}  // namespace zel
