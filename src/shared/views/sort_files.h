#pragma once
// The sort work files: the sorted index "INDEX.SRT" and its description
// "CONTROL.SRT", both in adm_path. The index has the two-level shape of a
// view's index: entries (a 2-byte record number and the key text) in
// blocks of 2 x block_words bytes, blocks in groups, group g owning
// blocks_per_group blocks from its first block, and the groups chained in
// key order from group 1. The control file holds six counters and the
// group table as text. ZELORDER writes both after a sort; ZELPRINT reads
// the data file's records back in the order of the index.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "shared/state/state_array.h"

namespace zel {

class Host;
struct CommonState;

namespace sort_slot {
constexpr int kIndex = 18;    // INDEX.SRT, while a sort is written or read
constexpr int kControl = 19;  // CONTROL.SRT, for one read or one write
}  // namespace sort_slot

// The sizes of the sorted index.
struct SortGeometry {
  int key_len = 0, entry_width = 0, block_bytes = 0, entries_per_block = 0, capacity = 0, blocks_per_group = 0;
  bool usable() const { return key_len > 0 && entries_per_block > 0 && capacity >= 2 && blocks_per_group > 0; }
};
// From sort_key_len, block_words and group_capacity.
SortGeometry sort_geometry(const CommonState& state);
// From a key length, block_words and a capacity.
SortGeometry sort_geometry(int key_len, int block_words, int capacity);

struct SortGroup {
  int first_block = 0;
  int count = 0;
  int next = 0;
  Text key;
};

// The header's six numbers and the group table (groups[0] is group 1).
struct SortControl {
  int key_len = 0, last_id = 0, capacity = 0, entries_plus_one = 0, record_count = 0;
  std::vector<SortGroup> groups;
};

// One entry of the sorted index.
struct SortEntry {
  std::int16_t record = 0;
  Text key;
};

// The largest number a 5-character column of the group table holds.
constexpr int kSortColumnMost = 99999;

std::string sort_index_name(const CommonState& state);    // adm_path + "INDEX.SRT"
std::string sort_control_name(const CommonState& state);  // adm_path + "CONTROL.SRT"

// Slot 18, random, record length = block length.
FileError open_sort_index(Host& host);

// Writes entries into consecutive slots from the first slot of block
// `first_block` of INDEX.SRT (slot 18, open), entries_per_block to a block,
// the rest of the last block blanks. A failure shows "60-CANNOT STORE FILE
// ...INDEX" and returns false.
bool write_sort_group(Host& host, const SortGeometry& geometry, int first_block, std::span<const SortEntry> entries);

// Writes CONTROL.SRT whole (replacing the old one only when complete); on
// failure shows "60-CANNOT STORE FILE ..." and returns false.
bool write_sort_control(Host& host, const SortControl& control);

// Reads CONTROL.SRT; the header replaces sort_key_len, last_id,
// group_capacity and record_count in the state. INDEX.SRT is opened on
// slot 18 when it is not open there. A read error or a damaged table
// (short, empty, garbled, a loop, a block beyond INDEX.SRT) shows "59-CANNOT
// READ FILE ..." and returns false, leaving the state as it was.
bool read_sort_control(Host& host, SortControl& control);

// True when CONTROL.SRT can be opened and its header names this key length
// and highest record number (the work files may still serve a report).
// Shows nothing.
bool sort_control_matches(Host& host, int key_len, int last_id);

// Checks a group table against its header and the number of blocks of
// INDEX.SRT (< 0: not compared). An empty text means sound; otherwise it
// says what is wrong.
std::string check_sort_control(const SortControl& control, int block_words, long blocks_in_index);

// Reads the sorted index (slot 18, open) back in key order from position
// browse_pos on.
class SortedReader {
 public:
  SortedReader(Host& host, const SortControl& control);
  // The next record number (1-based), or 0 at the end. A record number
  // outside 1..last_id returns -1 (the caller shows "36-... BAD DATA" and
  // ends the report). Advances browse_pos.
  int next();
  // True when the last next() returned -1 because INDEX.SRT could not be
  // read; "59-CANNOT READ FILE ...INDEX" has then been shown already.
  bool read_error() const { return read_error_; }
  // The position in the sorted order of the entry last returned (1-based).
  int position() const { return pos_ - 1; }

 private:
  bool load(int group);

  Host& host_;
  SortControl control_;
  SortGeometry geometry_;
  int group_ = 1;     // the group being delivered; 0 = the end
  int passed_ = 0;    // entries of the groups before it
  int pos_ = 1;       // entries passed so far plus one
  int steps_ = 0;     // groups visited, against a chain that loops
  int loaded_ = 0;    // the group whose records_ are read
  bool read_error_ = false;
  std::vector<std::int16_t> records_;
};

}  // namespace zel
