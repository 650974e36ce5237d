#pragma once
// The sorted index while a sort builds it: groups of at most `capacity`
// entries in key order, chained from group 1; a full group is split in
// two halves, the upper half going to a new group that follows it in the
// chain and owns the next free area of blocks. Equal keys keep the order
// in which they were inserted. The whole index is held in memory (a
// 32,767-record sort of the longest key is a few megabytes) and written to
// INDEX.SRT and CONTROL.SRT once, when the sort is finished; the group
// table grows as far as the control file's 5-digit columns allow.

#include <string>
#include <vector>

#include "shared/views/sort_files.h"

namespace zel {

class Host;

class SortIndex {
 public:
  explicit SortIndex(const SortGeometry& geometry);

  // False when the file format cannot hold one more entry (the control
  // file's columns, or 32,767 entries); nothing is inserted then.
  bool insert(std::int16_t record, Text key);
  int entries() const { return entries_; }
  int groups() const { return static_cast<int>(groups_.size()); }

  // The groups as the control file describes them.
  SortControl control(int last_id, int record_count) const;
  // The record numbers in chain order.
  std::vector<int> records_in_order() const;

  // Writes every group's blocks into INDEX.SRT (slot 18, open) and then
  // CONTROL.SRT. A failure shows message 60 and returns false.
  bool write(Host& host, int last_id, int record_count) const;

 private:
  struct Group {
    std::vector<SortEntry> entries;
    int first_block = 0;
    int next = 0;
    Text key;  // the first 9 characters of the highest key, blank-filled to 10
  };
  Text group_key(const Text& key) const;
  // The position in chain_ of the group a key goes to: the first whose
  // highest key is above it, or the last group.
  std::size_t target(const Text& key) const;
  bool split(std::size_t at);

  SortGeometry geo_;
  std::size_t prefix_ = 9;
  std::vector<Group> groups_;  // groups_[0] is group 1
  std::vector<int> chain_;     // group numbers in key order
  int entries_ = 0;
};

}  // namespace zel
