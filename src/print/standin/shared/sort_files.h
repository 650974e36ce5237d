/*
 * Declares the sorted-file interface: the block geometry, the control data with its groups,
 * functions to open, read and write them, and a reader that hands out one int per call.
 */
#pragma once
// Stand-in until the shared report modules land (deleted then).
#include <string>
#include <vector>
#include "platform/drives.h"
#include "shared/state_array.h"
namespace zel {
class Host; struct CommonState;
namespace sort_slot { constexpr int kIndex = 18; }
// All values start at 0 and sort_geometry returns them so; don't divide by one without checking
// it.
struct SortGeometry { int key_len = 0, entry_width = 0, block_bytes = 0, entries_per_block = 0, capacity = 0, blocks_per_group = 0; };
SortGeometry sort_geometry(const CommonState& state);
struct SortGroup { int first_block = 0; int count = 0; int next = 0; Text key; };
struct SortControl {
  int key_len = 0, last_id = 0, capacity = 0, entries_plus_one = 0, record_count = 0;
  std::vector<SortGroup> groups;
};
std::string sort_index_name(const CommonState& state);
std::string sort_control_name(const CommonState& state);
FileError open_sort_index(Host& host);
bool write_sort_control(Host& host, const SortControl& control);
bool read_sort_control(Host& host, SortControl& control);
class SortedReader {
 public:
  // Only the host is kept, by reference, so it must outlive the reader; the control data is not
  // stored.
  SortedReader(Host& host, const SortControl& control);
  int next();
 private:
  Host& host_;
};
}  // namespace zel
