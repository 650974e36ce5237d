#pragma once
// The lookup check of data entry: a value typed into a lookup field must be
// the key of a record of the lookup file (or its beginning), searched in
// the lookup table ZELHUB built; the fields the definition names are then
// copied from that record into the form.

#include <string_view>

namespace zel {

class Host;
struct CommonState;

// The form entry's place in the record: the highest field reached, and
// whether a record is being added.
struct EntryWalk {
  int& reached;
  bool adding;
};

// Checks `typed` (prepared for storage, its length the typed length) for
// lookup field f. A blank value is accepted without a search. When found,
// lookup_id is the record's id and the copy fields are filled and printed
// (the highest field reached rises to the last of them); a lookup file that
// cannot be read is skipped silently. Returns whether the value is accepted.
bool check_lookup_at_entry(Host& host, int f, std::string_view typed, EntryWalk walk);

// The index of an entry of field f's table whose key begins with the first
// kl characters of `key` (kl = the shorter of key and the table key), or -1.
int find_lookup_entry(const CommonState& st, int f, std::string_view key);

// Copies the fields of lookup field f's definition from record `id` of the
// lookup file into field_value and prints them; false when nothing was
// copied (no definition, no copy fields, or the file cannot be read). The
// fields the walk passes over by it keep what it would have offered them:
// on adding, the carried value of the record before.
bool copy_from_lookup(Host& host, int f, int id, EntryWalk walk);

}  // namespace zel
