#pragma once
// The lookup table of a view: for each lookup definition of its fields, the
// ids and key texts of the lookup file's records, in key order, so that
// data entry can check and copy values from it (the layout is in
// shared/lookup/lookup_rows.h). The builder also fills, per definition k,
//   lookup_file(k,3)        the key's position in the file's index text
//   lookup_map(j,k,2), (j,k,3)  copy j: length to copy, position in the record
//   lookup_info(k,1), (k,2)     index text length and record length of the file

#include <string_view>

namespace zel {

class Host;

// Builds the lookup table for the lookup definitions read with the view's
// fields (lookup_count of them). A definition that cannot be loaded gets
// its message (27, 28 or 29), then message 30 and the question whether to
// go on. Returns the error flag: 0 built, 1 the view must be rejected, 2
// the user cancelled at the lookup question.
int build_lookup_tables(Host& host);

// The six counters of a control file's first line.
struct LookupControl {
  bool read = false;  // the file has a first line of six sound numbers
  int key_len = 0, last_id = 0, group_count = 0, group_capacity = 0, next_id = 1, record_count = 0;
};

// Reads the first line of the control file `stored` ("B:CUST.CTL"); nothing
// is shown and the common state is left alone.
LookupControl read_lookup_control(Host& host, std::string_view stored);

}  // namespace zel
