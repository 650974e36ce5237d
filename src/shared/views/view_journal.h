#pragma once
// The redo journal of a view, NAME.JNL beside its control file. While data
// entry changes a view, every acknowledged change is first appended to the
// journal whole (the new counters, the group table slots it changed and
// the full bytes of every data record and index block it writes), and only
// then written into the data and index files. The control file is
// replaced only at the end of data entry (a checkpoint), which removes the
// journal. The journal opens with the control file's text as it stood when
// the journal was begun, so that replaying every complete change over it
// gives the file set of the last acknowledged change. docs/storage.md
// tells what is on disk at each step and what recovery does with it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/state/state_array.h"

namespace zel {

class Host;
struct CommonState;

// The counters and the group table of a view.
struct GroupSlot {
  std::int16_t first = 0, count = 0, next = 0;
  Text key;
  bool operator==(const GroupSlot&) const = default;
};
struct TableImage {
  std::int16_t ctl_key_len = 0, last_id = 0, group_count = 0, group_capacity = 0, next_id = 1, record_count = 0;
  std::vector<GroupSlot> groups;  // groups[g - 1] is group g

  // The six counters of the control file's header, taken from the state.
  void take_counters(const CommonState& state);
  // Whether the state holds the same six counters.
  bool same_counters(const CommonState& state) const;
};
TableImage table_image(const CommonState& state);
// Puts the counters and groups 1..group_count back into the common state.
void restore_table(CommonState& state, const TableImage& image);

// The text of a control file for a table: the header line and the group
// lines, each ended by CR LF.
std::string control_text(const TableImage& image);
// The table a control file text holds; nullopt when the text is not a
// header of six whole numbers followed by the group lines it announces.
std::optional<TableImage> parse_control_text(std::string_view text, int most_groups);

// One page a change writes: record `record` of the index (slot 1) or the
// data file (slot 3), whole.
struct PageWrite {
  int slot = 0;
  long record = 0;
  std::string bytes;
};

// A page as a change in the making hands it to the journal and the files:
// its bytes lie elsewhere.
struct PageRef {
  int slot = 0;
  long record = 0;
  std::string_view bytes;
};

// One acknowledged change as the journal holds it.
struct JournalChange {
  std::int16_t counters[6] = {};  // ctl_key_len, last_id, group_count, group_capacity, next_id, record_count
  std::vector<std::pair<int, GroupSlot>> slots;  // group number, its new values
  std::vector<PageWrite> pages;
};

// The journal's records: the base (the control file's text) and the
// changes, each framed with its kind, length and checksum so that a
// record cut short by a kill is recognised and dropped.
std::string encode_base(std::string_view control_text);
std::string encode_change(const JournalChange& change);
// The record of the change with the pages `pages` (in place of the
// change's own) appended to `out`, as encode_change gives it.
void append_change(std::string& out, const JournalChange& change, std::span<const PageRef> pages);

struct JournalContents {
  bool has_base = false;
  std::string base;                   // the control file's text
  std::vector<JournalChange> changes; // the complete ones, in order
  bool torn = false;                  // something after them was cut short
};
JournalContents decode_journal(std::string_view bytes);

// NAME.JNL for the view whose control file is `ctl_name` ("B:CUST.CTL",
// or an alternate's own "B:CUSTCITY.CTS"),
// as stored (drive and name); empty when the name is not a control file's.
std::string journal_name(std::string_view ctl_name);

}  // namespace zel
