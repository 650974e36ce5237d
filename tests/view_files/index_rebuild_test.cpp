// An index built afresh from the data file: the entries in key order, equal
// keys by id, keys of up to eight characters and longer ones that share
// their first eight; the entry texts translated as stored values are; the
// groups half full along the chain, readable by the file routines.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "shared/views/view_recovery.h"
#include "view_fixture.h"

namespace zel {
namespace {

struct RebuildCase {
  const char* name;
  int key_len;
  std::string prefix;  // the start every key shares
};

class IndexRebuild : public testing::TestWithParam<RebuildCase> {};

TEST_P(IndexRebuild, TakesKeyOrderThenIdOrderAndReadsBackAlongTheChain) {
  const RebuildCase& c = GetParam();
  // Key, an indexed code of 3, a field that is not indexed; 32-byte blocks,
  // groups of 4 entries that the rebuild fills with 2, so that the last
  // block of each group is kept spare.
  ViewFixture fx({{c.key_len, true}, {3, true}, {4, false}}, 16, 4);
  CommonState& st = fx.st();
  const int n = 300;
  std::mt19937 rng(7);
  const std::string letters = "ABab ";
  std::vector<std::pair<std::string, int>> expected;  // entry text, id
  std::string data;
  for (int id = 1; id <= n; ++id) {
    std::string key = c.prefix;
    while (static_cast<int>(key.size()) < c.key_len) key += letters[rng() % letters.size()];
    const std::string code = std::string(1, letters[rng() % 2]) + "x" + std::to_string(id % 10);
    data += key + code + "rest";
    std::string text = key + code;
    for (char& ch : text)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    expected.emplace_back(text, id);
  }
  std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
    return a.first.substr(0, static_cast<std::size_t>(c.key_len)) < b.first.substr(0, static_cast<std::size_t>(c.key_len));
  });
  fx.put_file("CUST.DAT", data);
  // What an interrupted rebuild left beside the index is written over whole.
  fx.put_file("CUST.IND$", std::string(64 * 1024, 'x'));
  st.last_id = n;
  st.record_count = n;
  st.next_id = n + 1;
  st.group_capacity = 4;
  ASSERT_TRUE(rebuild_view_index(fx.host()));

  fx.read_header();
  fx.open();
  ASSERT_TRUE(fx.files->read_group_table());
  EXPECT_EQ(st.group_count, n / 2);
  std::vector<std::pair<std::string, int>> chain;
  for (int g = 1, steps = 0; g != 0 && steps < st.group_count; ++steps, g = st.group_tab(3, g)) {
    ASSERT_TRUE(fx.files->load_group(g)) << "group " << g;
    EXPECT_EQ(st.loaded_count, 2);
    for (int i = 1; i <= st.loaded_count; ++i) chain.emplace_back(st.entry_text(i), st.entry_id(i));
  }
  EXPECT_EQ(chain, expected);
  // The spare blocks of a group read as never written.
  const int per_block = 32 / (c.key_len + 3 + 2), blocks = (4 + per_block - 1) / per_block;
  EXPECT_EQ(fx.file("CUST.IND").substr(static_cast<std::size_t>(blocks - 1) * 32, 32), std::string(32, '\0'));
  // The file ends with the last group's entries.
  EXPECT_EQ(fx.file("CUST.IND").size(),
            static_cast<std::size_t>((n / 2 - 1) * blocks + (2 + per_block - 1) / per_block) * 32);
}

INSTANTIATE_TEST_SUITE_P(Keys, IndexRebuild,
                         testing::Values(RebuildCase{"Short", 5, ""}, RebuildCase{"LongWithACommonStart", 12, "ABCDEFGH"},
                                         RebuildCase{"LongAllOver", 11, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Many records (an index written in several runs), and keys whose every
// place takes many values: the sort takes other ways there (counting by
// digits, or the plain bytes) and must give the same order.
struct OrderCase {
  const char* name;
  std::string alphabet;
  int key_len;
  int records;
};

class IndexOrder : public testing::TestWithParam<OrderCase> {};

std::string high_bytes() {
  std::string s;
  for (int c = 128; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

TEST_P(IndexOrder, HoldsEveryIdOnceInKeyOrderThenIdOrder) {
  const OrderCase& c = GetParam();
  ViewFixture fx({{c.key_len, true}, {4, false}}, 128, 40);
  CommonState& st = fx.st();
  std::mt19937 rng(11);
  std::string data;
  for (int id = 1; id <= c.records; ++id) {
    for (int k = 0; k < c.key_len; ++k) data += c.alphabet[rng() % c.alphabet.size()];
    data += "rest";
  }
  fx.put_file("CUST.DAT", data);
  st.last_id = static_cast<std::int16_t>(c.records);
  st.record_count = st.last_id;
  st.next_id = static_cast<std::int16_t>(c.records + 1);
  st.group_capacity = 40;
  ASSERT_TRUE(rebuild_view_index(fx.host()));

  fx.read_header();
  fx.open();
  ASSERT_TRUE(fx.files->read_group_table());
  std::vector<std::pair<std::string, int>> chain;
  for (int g = 1, steps = 0; g != 0 && steps < st.group_count; ++steps, g = st.group_tab(3, g)) {
    ASSERT_TRUE(fx.files->load_group(g)) << "group " << g;
    for (int i = 1; i <= st.loaded_count; ++i)
      chain.emplace_back(st.entry_text(i).substr(0, static_cast<std::size_t>(c.key_len)), st.entry_id(i));
  }
  ASSERT_EQ(chain.size(), static_cast<std::size_t>(c.records));
  std::vector<char> seen(static_cast<std::size_t>(c.records) + 1, 0);
  for (std::size_t k = 0; k < chain.size(); ++k) {
    const int id = chain[k].second;
    ASSERT_TRUE(id >= 1 && id <= c.records && !seen[static_cast<std::size_t>(id)]) << "id " << id;
    seen[static_cast<std::size_t>(id)] = 1;
    if (k > 0) {
      ASSERT_LE(chain[k - 1], chain[k]) << "entry " << k;  // bytes compared unsigned, then the id
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, IndexOrder,
                         testing::Values(OrderCase{"FewValuesManyRecords", "0123456789", 5, 20000},
                                         OrderCase{"TwoValuesLongKeys", "AB", 12, 3000},
                                         OrderCase{"HighBytesEveryPlace", high_bytes(), 10, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zel
