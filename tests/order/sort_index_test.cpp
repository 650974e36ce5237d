// The sorted index in memory: how groups split and chain, and its limits.

#include "order/sort_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace zel {
namespace {

std::string key_of(int n) {
  std::string k = std::to_string(100000 + n);
  return k;
}

// A 32,767-record sort of keys that arrive in order, in reverse order and
// all equal: every one succeeds (far beyond 360 groups for the first), and
// the index reads back in key order with equal keys in arrival order.
TEST(SortIndex, HoldsAFullFileWhateverTheArrivalOrder) {
  const SortGeometry geo = sort_geometry(6, 256, 40);
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    SortIndex index(geo);
    std::vector<int> want;
    for (int i = 1; i <= 32767; ++i) {
      const int k = kind == 0 ? i : kind == 1 ? 32768 - i : 7;
      ASSERT_TRUE(index.insert(static_cast<std::int16_t>(i), key_of(k))) << i;
    }
    want.resize(32767);
    std::iota(want.begin(), want.end(), 1);
    if (kind == 1) std::reverse(want.begin(), want.end());
    EXPECT_EQ(index.records_in_order(), want);
    EXPECT_EQ(index.entries(), 32767);
    if (kind == 0) {
      EXPECT_GT(index.groups(), 1600);
    }
    // Record numbers are 2-byte integers: no 32,768th entry.
    EXPECT_FALSE(index.insert(1, key_of(1)));
    const SortControl c = index.control(32767, 32767);
    EXPECT_EQ(check_sort_control(c, 256, -1), "");
    EXPECT_EQ(c.groups[0].first_block, 1);
  }
}

// The 41st key of a group of capacity 40 splits it into two halves; the new
// group follows the old one in the chain although its number is highest.
TEST(SortIndex, ASplitGroupIsFollowedByItsUpperHalf) {
  SortIndex index(sort_geometry(6, 256, 40));
  for (int i = 1; i <= 40; ++i) ASSERT_TRUE(index.insert(static_cast<std::int16_t>(i), key_of(i * 2)));
  ASSERT_TRUE(index.insert(41, key_of(81)));  // above all: the last group
  ASSERT_TRUE(index.insert(42, key_of(3)));   // into group 1
  const SortControl c = index.control(42, 42);
  ASSERT_EQ(c.groups.size(), 2u);
  EXPECT_EQ(c.groups[0].count, 21);
  EXPECT_EQ(c.groups[0].next, 2);
  EXPECT_EQ(c.groups[0].key, key_of(40) + "    ");
  EXPECT_EQ(c.groups[1].count, 21);
  EXPECT_EQ(c.groups[1].next, 0);
  EXPECT_EQ(c.groups[1].key, key_of(81) + "    ");
  EXPECT_EQ(c.entries_plus_one, 43);
}

}  // namespace
}  // namespace zel
