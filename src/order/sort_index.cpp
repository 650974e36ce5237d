/*
 * Builds the sorted index in memory for one write at the end. insert() finds a group through
 * chain_, splits it when full and looks again, then places the entry after its equals. groups_
 * stays in order of creation, which fixes each group's block area, while chain_ and the next links
 * both hold key order and must change together.
 */
#include "order/sort_index.h"

#include <algorithm>

namespace zel {

namespace {
constexpr int kMostEntries = 32767;
}

SortIndex::SortIndex(const SortGeometry& geometry) : geo_(geometry) {
  prefix_ = static_cast<std::size_t>(std::clamp(geo_.key_len, 0, 9));
  Group first;
  first.first_block = 1;
  first.key = std::string(10, ' ');
  groups_.push_back(std::move(first));
  chain_.push_back(1);
}

Text SortIndex::group_key(const Text& key) const {
  Text k = key.substr(0, prefix_);
  k.resize(10, ' ');
  return k;
}

std::size_t SortIndex::target(const Text& key) const {
  // The chain is in key order, so the highest keys of its groups rise.
  auto above = std::upper_bound(chain_.begin(), chain_.end(), key, [this](const Text& k, int g) {
    const Group& grp = groups_[static_cast<std::size_t>(g - 1)];
    // An equal key is not below the group's highest, so it goes further on: with groups ending in
    // F and M, another F joins the second, behind the earlier ones.
    return !grp.entries.empty() && k < grp.entries.back().key;
  });
  if (above == chain_.end()) return chain_.size() - 1;
  return static_cast<std::size_t>(above - chain_.begin());
}

bool SortIndex::split(std::size_t at) {
  const int g = chain_[at];
  const int h = static_cast<int>(groups_.size()) + 1;
  const int first_block = (h - 1) * geo_.blocks_per_group + 1;
  // Tested before anything moves, so a refusal leaves the index unchanged. With 4 blocks per
  // group, group 3 needs blocks 9 to 12.
  if (h > kSortColumnMost || first_block + geo_.blocks_per_group - 1 > kSortColumnMost) return false;
  Group upper;
  upper.first_block = first_block;
  {
    // This reference must not be used after the push_back below, which may move the groups.
    Group& lower = groups_[static_cast<std::size_t>(g - 1)];
    const std::size_t half = lower.entries.size() / 2;
    upper.entries.assign(std::make_move_iterator(lower.entries.begin() + static_cast<std::ptrdiff_t>(half)),
                         std::make_move_iterator(lower.entries.end()));
    lower.entries.resize(half);
    upper.key = lower.key;
    upper.next = lower.next;
    lower.next = h;
    lower.key = group_key(lower.entries.back().key);
  }
  groups_.push_back(std::move(upper));
  chain_.insert(chain_.begin() + static_cast<std::ptrdiff_t>(at) + 1, h);
  return true;
}

bool SortIndex::insert(std::int16_t record, Text key) {
  if (entries_ >= kMostEntries || !geo_.usable()) return false;
  for (;;) {
    const std::size_t at = target(key);
    Group& grp = groups_[static_cast<std::size_t>(chain_[at] - 1)];
    if (static_cast<int>(grp.entries.size()) >= geo_.capacity) {
      if (!split(at)) return false;
      // The key may now belong to either half, so the group is looked up afresh.
      continue;
    }
    auto pos = std::upper_bound(grp.entries.begin(), grp.entries.end(), key,
                                [](const Text& k, const SortEntry& e) { return k < e.key; });
    // Only the last group of the chain can gain a new highest key; its group key is taken before
    // key is moved away.
    if (pos == grp.entries.end()) grp.key = group_key(key);
    grp.entries.insert(pos, SortEntry{record, std::move(key)});
    ++entries_;
    return true;
  }
}

SortControl SortIndex::control(int last_id, int record_count) const {
  SortControl c;
  c.key_len = geo_.key_len;
  c.last_id = last_id;
  c.capacity = geo_.capacity;
  c.entries_plus_one = entries_ + 1;
  c.record_count = record_count;
  // Listed by group number, not key order; the next links carry the order, and 0 ends the chain.
  for (const Group& g : groups_)
    c.groups.push_back({g.first_block, static_cast<int>(g.entries.size()), g.next, g.key});
  return c;
}

std::vector<int> SortIndex::records_in_order() const {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(entries_));
  for (int g : chain_)
    for (const SortEntry& e : groups_[static_cast<std::size_t>(g - 1)].entries) out.push_back(e.record);
  return out;
}

bool SortIndex::write(Host& host, int last_id, int record_count) const {
  // A group that fails to write leaves the control file unwritten.
  for (const Group& g : groups_)
    if (!write_sort_group(host, geo_, g.first_block, g.entries)) return false;
  return write_sort_control(host, control(last_id, record_count));
}

}  // namespace zel
