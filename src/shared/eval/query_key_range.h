#pragma once
// The key range of the compiled query: whether the query can be decided on
// index entries alone (every field it names is indexed), and the condition
// on the key field by which a pass over the index in key order can start
// and stop early.

#include <string>
#include <string_view>

namespace zel {

struct CommonState;

// Sets key_range_on, key_op and key_value from the compiled query, key_field
// and the index marks of the fields. key_op 0 means no key range: the query
// uses parentheses, an OR, a key condition against another field, a
// wildcard, a scan, "<>", more than one key condition, or a key condition
// that compares numbers or dates (their order is not the index's order of
// characters). key_value holds
// at most key_len characters: the query compares a longer constant with
// the key only over the key's length.
void derive_query_key_range(CommonState& state);

// The key range as a pass over the index applies it. Keys are compared
// over at most key_len characters, never into the field that follows the
// key in an index entry, so the range passes no record the query accepts.
struct KeyBounds {
  int op = 0;         // key_op when it is a range (1 to 5), else 0
  std::string value;  // key_value, cut to key_len

  bool on() const { return op != 0; }
  // The first LEN(value) characters of an entry's key (the text from the
  // key position) against value: below 0, 0 or above 0.
  int compare_key(std::string_view key) const;
  // The first min(LEN(value), 9) characters of a group key against value's.
  int compare_group(std::string_view group_key) const;
};

// The bounds of the key range in the state (key_op, key_value, key_len).
KeyBounds key_bounds(const CommonState& state);

}  // namespace zel
