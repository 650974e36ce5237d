#pragma once
// The common state of a benchmark's view, set as ZELHUB sets it when it
// opens a view: the fields one after the other in the record, and the file
// set on drives B: and C: with no record yet.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "shared/state/common_state.h"

namespace zel {

// Fields 1, 2, ... of the lengths given, one after the other from the
// record's first byte; field_count and dat_reclen follow.
inline void lay_out_fields(CommonState& s, std::initializer_list<int> lens) {
  int f = 0, rec = 1;
  for (const int len : lens) {
    ++f;
    s.field_attr(3, f) = static_cast<std::int16_t>(len);
    s.field_attr(5, f) = static_cast<std::int16_t>(rec);
    rec += len;
  }
  s.field_count = static_cast<std::int16_t>(f);
  s.dat_reclen = static_cast<std::int16_t>(rec - 1);
}

// B:NAME.DAT, .IND and .CTL with the log C:LOGFILE.LOG, blocks of 256
// words, groups of 40 entries, and nothing in them yet.
inline void bench_file_set(CommonState& s, const std::string& name) {
  s.block_words = 256;
  s.group_capacity = 40;
  s.next_id = 1;
  s.loaded_group = -1;
  s.dat_name = "B:" + name + ".DAT";
  s.ind_name = "B:" + name + ".IND";
  s.ctl_name = "B:" + name + ".CTL";
  s.log_name = "C:LOGFILE.LOG";
}

}  // namespace zel
