/*
 * Writes a finished sort to an index of fixed-length blocks and a text table of its groups, and
 * reads record numbers back in sorted order. The geometry functions turn key length, block size
 * and capacity into the slot layout that writer, checker and reader share. read_sort_control has
 * to come before reading: it opens the index slot, checks the table as a whole and only then fills
 * the state. SortedReader then follows the group chain, loads one group at a time and keeps its
 * place in browse_pos.
 */
#include "shared/views/sort_files.h"

#include <algorithm>
#include <cstdlib>

#include "shared/state/common_state.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr std::size_t kGroupLine = 120;  // five groups of 24 characters
constexpr int kMostEntries = 32767;      // record numbers are 2-byte integers

// The added character keeps the temporary file in the target's directory: "CONTROL.SRT" is first
// written as "CONTROL.SRT$".
std::string temp_name(const std::string& name) { return name + "$"; }

void cannot_store(Host& host, const std::string& name) {
  show_message(host, "60-CANNOT STORE FILE " + without_extension(name));
}

void cannot_read(Host& host, const std::string& name) {
  show_message(host, "59-CANNOT READ FILE " + without_extension(name));
}

// A whole number of at most six digits with an optional "-"; false for
// anything else.
bool whole_number(std::string_view s, int& out) {
  std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
  // A lone "-" is refused, and the limit of six digits keeps v at 999999 or less, so the sum below
  // cannot overflow.
  if (s.size() == i || s.size() - i > 6) return false;
  int v = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    v = v * 10 + (s[k] - '0');
  }
  out = i ? -v : v;
  return true;
}

// A 5-character column of a group line: blanks, then digits.
bool column(std::string_view line, std::size_t at, int& out) {
  std::string_view s = line.substr(at, 5);
  const std::size_t first = s.find_first_not_of(' ');
  // A blank column is an error, not a zero. The line must reach at least to `at`, which
  // read_sort_control ensures by padding it.
  if (first == std::string_view::npos) return false;
  return whole_number(s.substr(first), out) && out >= 0;
}

// Right-aligns v in its five characters: 42 at column 5 lands on positions 8 and 9. The value must
// lie in 0..kSortColumnMost, since a longer one would run into the column before it.
void put_column(std::string& line, std::size_t at, int v) {
  const std::string digits = std::to_string(v);
  line.replace(at + 5 - digits.size(), digits.size(), digits);
}

}  // namespace

// With key_len 10, block_words 128 and capacity 50, an entry takes 12 bytes, a block of 256 bytes
// holds 21 entries and a group needs (50 + 20) / 21 = 3 blocks. Sizes that make no sense leave the
// later fields at zero, which usable() reports as false, so callers test that before dividing.
SortGeometry sort_geometry(int key_len, int block_words, int capacity) {
  SortGeometry g;
  g.key_len = key_len;
  g.entry_width = key_len + 2;
  g.block_bytes = 2 * std::max(block_words, 0);
  g.capacity = capacity;
  if (key_len > 0) g.entries_per_block = g.block_bytes / g.entry_width;
  if (g.entries_per_block > 0 && capacity > 0)
    g.blocks_per_group = (capacity + g.entries_per_block - 1) / g.entries_per_block;
  return g;
}

SortGeometry sort_geometry(const CommonState& st) {
  return sort_geometry(st.sort_key_len, st.block_words, st.group_capacity);
}

std::string sort_index_name(const CommonState& st) { return st.adm_path + "INDEX.SRT"; }
std::string sort_control_name(const CommonState& st) { return st.adm_path + "CONTROL.SRT"; }

FileError open_sort_index(Host& host) {
  const CommonState& st = host.state();
  // The record length stays at least 1 even when block_words is zero or negative.
  return host.files().open_random(sort_slot::kIndex, sort_index_name(st), std::max(2 * st.block_words, 1));
}

// Fifty entries at 21 to a block, starting at block 4, fill blocks 4 and 5 and put 8 entries in
// block 6. An empty span writes nothing and succeeds. Blocks written before a failure stay
// written.
bool write_sort_group(Host& host, const SortGeometry& geo, int first_block, std::span<const SortEntry> entries) {
  FileSlots& files = host.files();
  const std::string name = sort_index_name(host.state());
  // The slot's record length has to equal the block size, or block numbers would point at other
  // bytes than the reader expects.
  if (!geo.usable() || files.reclen(sort_slot::kIndex) != geo.block_bytes) {
    cannot_store(host, name);
    return false;
  }
  const std::size_t width = static_cast<std::size_t>(geo.entry_width);
  const std::size_t per_block = static_cast<std::size_t>(geo.entries_per_block);
  long block = first_block;
  for (std::size_t at = 0; at < entries.size(); at += per_block, ++block) {
    std::string& buf = files.buffer(sort_slot::kIndex);
    // The buffer is blanked for each block, so a partly filled last block keeps no entries of the
    // one before.
    buf.assign(static_cast<std::size_t>(geo.block_bytes), ' ');
    const std::size_t n = std::min(per_block, entries.size() - at);
    for (std::size_t s = 0; s < n; ++s) {
      const SortEntry& e = entries[at + s];
      // The record number takes 2 bytes and the key is cut or blank-filled to key_len, so slot s
      // starts at exactly s * width.
      std::string slot = int16_bytes(e.record) + e.key.substr(0, width - 2);
      slot.resize(width, ' ');
      buf.replace(s * width, width, slot);
    }
    if (files.put(sort_slot::kIndex, block) != FileError::none) {
      cannot_store(host, name);
      return false;
    }
  }
  return true;
}

bool write_sort_control(Host& host, const SortControl& c) {
  FileSlots& files = host.files();
  const std::string target = sort_control_name(host.state());
  const std::string fresh = temp_name(target);
  // The slot is closed before the temporary file is deleted, and the message names the target, not
  // the temporary file.
  auto fail = [&] {
    files.close(sort_slot::kControl);
    delete_file(host.drives(), fresh);
    cannot_store(host, target);
    return false;
  };
  // The ranges are tested before the file is opened, because put_column relies on at most five
  // digits and no sign.
  for (const SortGroup& g : c.groups)
    if (g.first_block < 0 || g.first_block > kSortColumnMost || g.count < 0 || g.count > kSortColumnMost ||
        g.next < 0 || g.next > kSortColumnMost)
      return fail();
  if (files.open_output(sort_slot::kControl, fresh) != FileError::none) return fail();
  std::string header;
  // read_sort_control takes these numbers by position, so the order here and the indexes there
  // must change together.
  for (long v : {long{c.key_len}, long{c.last_id}, static_cast<long>(c.groups.size()), long{c.capacity},
                 long{c.entries_plus_one}, long{c.record_count}})
    header += int_print(v);
  if (files.write_line(sort_slot::kControl, header) != FileError::none) return fail();
  for (std::size_t first = 0; first < c.groups.size(); first += 5) {
    std::string line(kGroupLine, ' ');
    for (std::size_t g = first; g < first + 5 && g < c.groups.size(); ++g) {
      const std::size_t p = 24 * (g - first);
      put_column(line, p, c.groups[g].first_block);
      put_column(line, p + 5, c.groups[g].count);
      put_column(line, p + 10, c.groups[g].next);
      // Only the first 9 characters of a group's key are stored, so a longer key does not come
      // back whole.
      std::string key = c.groups[g].key.substr(0, 9);
      key.resize(9, ' ');
      line.replace(p + 15, 9, key);
    }
    if (files.write_line(sort_slot::kControl, line) != FileError::none) return fail();
  }
  // The file is closed before the rename, so the new name is given only to a finished file.
  files.close(sort_slot::kControl);
  if (rename_file(host.drives(), fresh, target) != FileError::none) return fail();
  return true;
}

// The tests build on each other: the block size is proved before it divides, and each next number
// is proved in range before the chain walk uses it as an index. The first failure is returned as
// text.
std::string check_sort_control(const SortControl& c, int block_words, long blocks_in_index) {
  if (c.key_len < 1) return "key length below 1";
  const SortGeometry geo = sort_geometry(c.key_len, block_words, c.capacity);
  if (geo.entries_per_block < 1) return "no entry fits a block";
  if (c.capacity < 2) return "group capacity below 2";
  if (c.last_id < 0 || c.last_id > kMostEntries) return "highest record number out of range";
  if (c.record_count < 0 || c.record_count > kMostEntries) return "record count out of range";
  if (c.groups.empty() || c.groups.size() > static_cast<std::size_t>(kMostEntries)) return "group count out of range";
  const int gc = static_cast<int>(c.groups.size());
  long total = 0;
  for (const SortGroup& g : c.groups) {
    if (g.first_block < 1) return "first block below 1";
    if (g.count < 0 || g.count > c.capacity) return "entry count out of range";
    if (g.next < 0 || g.next > gc) return "next group out of range";
    total += g.count;
    // Fifty entries at 21 to a block use 3 blocks, so a group starting at block 4 must find block
    // 6 in the index.
    const long used = (g.count + geo.entries_per_block - 1) / geo.entries_per_block;
    if (blocks_in_index >= 0 && g.first_block + used - 1 > blocks_in_index) return "entries past the end of the index";
  }
  if (total != c.entries_plus_one - 1 || total > kMostEntries) return "entry counts do not add up";
  // One place more than there are groups, since groups are numbered from 1.
  std::vector<char> seen(static_cast<std::size_t>(gc) + 1, 0);
  int steps = 0;
  // The walk starts at group 1 and ends at a next of 0. Stopping at a group already seen bounds
  // it, and steps equal to gc then proves that every group was reached exactly once.
  for (int g = 1; g != 0; g = c.groups[static_cast<std::size_t>(g - 1)].next) {
    if (seen[static_cast<std::size_t>(g)]) return "the chain loops";
    seen[static_cast<std::size_t>(g)] = 1;
    ++steps;
  }
  if (steps != gc) return "the chain misses a group";
  std::vector<int> firsts;
  for (const SortGroup& g : c.groups) firsts.push_back(g.first_block);
  std::sort(firsts.begin(), firsts.end());
  // Each group owns its full blocks_per_group even when nearly empty. After sorting, comparing
  // neighbours is enough: with 3 blocks to a group, first blocks 1, 4, 7 pass, while 1, 3 fail
  // because block 3 belongs to the first group.
  for (std::size_t k = 1; k < firsts.size(); ++k)
    if (firsts[k - 1] + geo.blocks_per_group > firsts[k]) return "groups share blocks";
  return std::string();
}

// The six numbers of a header line; false when it holds anything else.
bool header_numbers(const std::string& line, int (&numbers)[6]) {
  int n = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t from = line.find_first_not_of(' ', at);
    if (from == std::string::npos) break;
    const std::size_t to = std::min(line.find(' ', from), line.size());
    // The count is tested first, so a seventh number is refused before it could be written past
    // the array.
    if (n == 6 || !whole_number(std::string_view(line).substr(from, to - from), numbers[n])) return false;
    ++n;
    at = to;
  }
  return n == 6;
}

// Only the header line is compared. The group table is not examined, so a match does not replace
// read_sort_control.
bool sort_control_matches(Host& host, int key_len, int last_id) {
  FileSlots& files = host.files();
  std::string line;
  int numbers[6] = {};
  const bool ok = files.open_input(sort_slot::kControl, sort_control_name(host.state())) == FileError::none &&
                  !files.eof(sort_slot::kControl) && files.read_line(sort_slot::kControl, line) == FileError::none &&
                  header_numbers(line, numbers) && numbers[0] == key_len && numbers[1] == last_id;
  files.close(sort_slot::kControl);
  return ok;
}

// Everything is gathered in a local table and moved to `out` and the state only after the last
// check, so a failure at any step changes neither.
bool read_sort_control(Host& host, SortControl& out) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  const std::string name = sort_control_name(st);
  auto fail = [&] {
    files.close(sort_slot::kControl);
    cannot_read(host, name);
    return false;
  };
  // An index open with another record length, as after a change of block_words, is opened again,
  // because its block numbers would not fit.
  if (!files.is_open(sort_slot::kIndex) || files.reclen(sort_slot::kIndex) != 2 * st.block_words) {
    if (st.block_words < 1 || open_sort_index(host) != FileError::none) {
      cannot_read(host, sort_index_name(st));
      return false;
    }
  }
  if (files.open_input(sort_slot::kControl, name) != FileError::none) return fail();
  std::string line;
  if (files.eof(sort_slot::kControl) || files.read_line(sort_slot::kControl, line) != FileError::none) return fail();
  int numbers[6] = {};
  if (!header_numbers(line, numbers)) return fail();
  SortControl c;
  c.key_len = numbers[0];
  c.last_id = numbers[1];
  c.capacity = numbers[3];
  c.entries_plus_one = numbers[4];
  c.record_count = numbers[5];
  const int gc = numbers[2];
  // The group count is limited before it sizes the table and drives the loop.
  if (gc < 1 || gc > kMostEntries) return fail();
  c.groups.reserve(static_cast<std::size_t>(gc));
  while (static_cast<int>(c.groups.size()) < gc) {
    if (files.eof(sort_slot::kControl) || files.read_line(sort_slot::kControl, line) != FileError::none) return fail();
    if (line.size() > kGroupLine) return fail();
    // Trailing blanks may be missing from a line; padding it keeps the column and key positions
    // inside the string.
    line.resize(kGroupLine, ' ');
    // Lines hold five groups and the last one the rest: 12 groups are read as 5, 5 and 2.
    const int entries = std::min(5, gc - static_cast<int>(c.groups.size()));
    for (int j = 0; j < entries; ++j) {
      const std::size_t p = static_cast<std::size_t>(24 * j);
      SortGroup g;
      if (!column(line, p, g.first_block) || !column(line, p + 5, g.count) || !column(line, p + 10, g.next))
        return fail();
      g.key = line.substr(p + 15, 9) + " ";
      c.groups.push_back(std::move(g));
    }
  }
  files.close(sort_slot::kControl);
  // The division drops an incomplete last block, so a group that needs it fails the check.
  const long blocks = files.length(sort_slot::kIndex) / std::max(2 * st.block_words, 1);
  if (!check_sort_control(c, st.block_words, blocks).empty()) {
    cannot_read(host, name);
    return false;
  }
  out = std::move(c);
  st.sort_key_len = static_cast<std::int16_t>(out.key_len);
  st.last_id = static_cast<std::int16_t>(out.last_id);
  st.group_capacity = static_cast<std::int16_t>(out.capacity);
  st.record_count = static_cast<std::int16_t>(out.record_count);
  return true;
}

// The control table is copied, so later changes to the caller's table do not reach the reader. A
// browse_pos below 1 starts at the first entry, and an empty table starts at the end.
SortedReader::SortedReader(Host& host, const SortControl& control)
    : host_(host), control_(control), geometry_(sort_geometry(control.key_len, host.state().block_words, control.capacity)) {
  pos_ = std::max<int>(host.state().browse_pos, 1);
  if (control_.groups.empty()) group_ = 0;
}

// Collects the record numbers of group g from consecutive blocks, leaving the key text unread.
// loaded_ is set only once the whole group is in.
bool SortedReader::load(int g) {
  const SortGroup& group = control_.groups[static_cast<std::size_t>(g - 1)];
  FileSlots& files = host_.files();
  records_.clear();
  const std::size_t width = static_cast<std::size_t>(geometry_.entry_width);
  long block = group.first_block;
  while (static_cast<int>(records_.size()) < group.count) {
    if (!geometry_.usable() || files.reclen(sort_slot::kIndex) != geometry_.block_bytes ||
        files.get(sort_slot::kIndex, block) != FileError::none)
      return false;
    const std::string& buf = files.buffer(sort_slot::kIndex);
    // The test against count stops inside the last block, where the blank filling after the final
    // entry must not be taken for records.
    for (int s = 0; s < geometry_.entries_per_block && static_cast<int>(records_.size()) < group.count; ++s)
      records_.push_back(bytes_int16(std::string_view(buf).substr(static_cast<std::size_t>(s) * width, 2)));
    ++block;
  }
  loaded_ = g;
  return true;
}

// With counts 3 and 4 along the chain and pos_ at 5, the first group is passed, passed_ becomes 3
// and index 5 - 3 - 1 = 1 picks the second entry of the next group.
int SortedReader::next() {
  CommonState& st = host_.state();
  read_error_ = false;
  while (group_ != 0) {
    // The step count ends a chain that loops, even for a table that never went through
    // check_sort_control.
    if (group_ < 1 || group_ > static_cast<int>(control_.groups.size()) ||
        ++steps_ > static_cast<int>(control_.groups.size()) + 1) {
      group_ = 0;
      return -1;
    }
    const SortGroup& g = control_.groups[static_cast<std::size_t>(group_ - 1)];
    // Groups wholly before the position, and empty ones, are skipped by their counts without
    // reading a block.
    if (passed_ + g.count < pos_) {
      passed_ += g.count;
      group_ = g.next;
      continue;
    }
    --steps_;  // the same group again on the next call
    if (loaded_ != group_ && !load(group_)) {
      read_error_ = true;
      group_ = 0;
      cannot_read(host_, sort_index_name(st));
      return -1;
    }
    const int record = records_[static_cast<std::size_t>(pos_ - passed_ - 1)];
    ++pos_;
    // browse_pos is a 2-byte integer, so it stops at 32767 while pos_ goes on. Both advance before
    // the record is tested, so position() names a bad entry too.
    st.browse_pos = static_cast<std::int16_t>(std::min(pos_, 32767));
    if (record < 1 || record > control_.last_id) return -1;
    return record;
  }
  return 0;
}

}  // namespace zel
