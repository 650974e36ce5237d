#pragma once
// The selection file (".SEL"): 24 records of 170 bytes that keep what the
// user set up in ZELASK for one view. Integers are 2-byte little-endian
// values of the integer plus 1000. Record 1 holds five counters and the
// texts query_values, 254, query, 255, scr_name, 255, frm_name, 253;
// record 2 the report heading; records 3-5 one value per field (selected,
// print length, derived kind); 6-8 the sort keys; 9 the break rows; 10-13
// the compiled query; 14 one decimal-places byte per field; 15-24 the
// column headings, six of 20 characters to a record.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct CommonState;

inline constexpr int kSelReclen = 170;
inline constexpr int kSelRecords = 24;
inline constexpr long kSelBytes = long{kSelReclen} * kSelRecords;
// A record of one 2-byte value per field holds 85 fields; the headings
// cover fields 1 to 60, so a table keeps the settings of 60 fields at most.
inline constexpr int kSelFieldsMost = 60;

enum class SelFit {
  kFits,
  kTooManyFields,   // the view has more fields than a table keeps
  kHeaderTooLong,   // query, query constants and names overflow record 1
};

// The 24 records of a table of the current selection, or why it does not
// fit (then `bytes` is left empty).
SelFit encode_selection(const CommonState& st, std::string& bytes);

// A table as read back, before it is applied to the view.
struct SelectionTable {
  int fields_selected = 0, sort_key_len = 0, break_count = 0, report_type = 0, field_count = 0;
  std::string query_values, query, scr_name, frm_name;
  std::string heading;  // record 2, trailing blanks dropped
  std::vector<int> selected, width, kind;  // fields 1 .. min(field_count, 85)
  std::vector<int> sort[3];                // keys 1 .. min(field_count, 85): field, start, length
  int breaks[5][4] = {};
  std::vector<unsigned char> decimals;     // fields 1 .. min(field_count, 170)
  std::vector<std::string> headings;       // fields 1 .. min(field_count, 60)
};

// Reads the bytes of a selection file; false when they are not a sound
// table (wrong length, marks missing or out of order, counters or field
// numbers out of their ranges).
bool decode_selection(std::string_view bytes, SelectionTable& table);

// True when a sound table belongs to the open view: saved for its screen
// and for no more fields than the view has.
bool selection_fits_view(const CommonState& st, const SelectionTable& table);

// Puts the table into the common state as the current selection (its query
// compiled again from its text). False, with nothing changed, when the
// query does not compile for this view. `path` becomes sel_name.
bool apply_selection(CommonState& st, const SelectionTable& table, const std::string& path);

}  // namespace zel
