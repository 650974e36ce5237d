#pragma once
// How the lookup table lies in lookup_text: rows 1 .. lookup_last of equal
// length, each definition in one or more bands of columns as wide as its
// entries (a 2-byte little-endian record id, then the key text). Entries
// fill a band from row 1 to row lookup_last in key order, then the next
// band. For a lookup field f the statement descriptor holds
//   stmt_desc(1,1,f) first column of the first band
//   stmt_desc(1,2,f) first column of the last band
//   stmt_desc(2,1,f) entry width (key length + 2)
//   stmt_desc(2,2,f) entries in the last band
//   stmt_desc(3,2,f) lookup state: 5 the table holds its keys, 6 no lookup
// ZELHUB writes the table, ZELENTRY searches it.

#include <cstdint>
#include <string_view>

namespace zel {

struct CommonState;

namespace lookup_state {
constexpr int kLoaded = 5;
constexpr int kNone = 6;
}  // namespace lookup_state

// Field f's entries in the table; 0 when f has no loaded lookup or its
// descriptor does not fit the table (so that a damaged descriptor finds
// nothing rather than reading past a row).
int lookup_entry_count(const CommonState& st, int f);

// Entry i (0-based, below lookup_entry_count) of field f: id and key text.
std::string_view lookup_entry(const CommonState& st, int f, int i);

// The column of lookup_name(k, ...) after the copy names: the data view
// whose records the lookup file indexes (for an alternate screen, its
// master's), drive and name padded to 10.
int lookup_data_column(const CommonState& st);

// The record id of an entry.
std::int16_t lookup_entry_id(std::string_view entry);

}  // namespace zel
