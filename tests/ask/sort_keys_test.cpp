// The sort key length and the break rows as the sort option leaves them for
// ZELORDER, computed from sort_spec and break_spec alone.

#include <gtest/gtest.h>

#include "ask/sort_keys.h"
#include "test_host.h"

namespace zel {
namespace {

class SortKeys : public ::testing::Test {
 protected:
  SortKeys() {
    // Fields 1 and 2 numeric (8 and 10 long), 3 text (6), 4 a label.
    const int lengths[] = {8, 10, 6, 0};
    const char* masks[] = {"%I", "%D", "", ""};
    for (int f = 1; f <= 4; ++f) {
      st().field_attr(3, f) = static_cast<std::int16_t>(lengths[f - 1]);
      st().field_mask(f) = masks[f - 1];
    }
    st().field_count = 4;
  }
  void key(int k, int f, int start, int len) {
    st().sort_spec(k, 1) = static_cast<std::int16_t>(f);
    st().sort_spec(k, 2) = static_cast<std::int16_t>(start);
    st().sort_spec(k, 3) = static_cast<std::int16_t>(len);
  }
  CommonState& st() { return t_.state(); }

 private:
  TestHost t_;
};

TEST_F(SortKeys, KeyLengthCountsWholeFieldsAndThreeMoreForNumbers) {
  key(1, 1, 1, 8);
  key(2, -2, 1, 10);
  compute_sort_key_len(st());
  EXPECT_EQ(st().sort_key_len, 24);
  key(3, 3, 3, 2);  // a part of the text field still counts whole
  compute_sort_key_len(st());
  EXPECT_EQ(st().sort_key_len, 30);
  EXPECT_EQ(count_keys(st()), 3);
  EXPECT_EQ(key_of(st(), 2), 2);
}

// A part running past its field is cut to the field; a key on a field
// the view does not have (or a label) ends the keys there.
TEST_F(SortKeys, KeyPartsAreTrimmedAndStaleKeysEnd) {
  key(1, 3, 4, 6);
  key(2, 4, 1, 1);
  key(3, 1, 1, 8);
  compute_sort_key_len(st());
  EXPECT_EQ(st().sort_spec(1, 3), 3);
  EXPECT_EQ(st().sort_spec(2, 1), 0);
  EXPECT_EQ(count_keys(st()), 1);
  EXPECT_EQ(st().sort_key_len, 6);
  key(1, -9, 1, 1);
  compute_sort_key_len(st());
  EXPECT_EQ(st().sort_key_len, 0);
}

// Break rows take their key's part; a row whose field is no key any more
// goes, and sort_done with it.
TEST_F(SortKeys, BreakRowsFollowTheirKeys) {
  key(1, -3, 2, 4);
  key(2, 1, 1, 8);
  const int rows[3][4] = {{1, 0, 0, 1}, {2, 0, 0, 0}, {3, 0, 0, 0}};
  for (int r = 0; r < 3; ++r)
    for (int j = 0; j < 4; ++j) st().break_spec(r + 1, j + 1) = static_cast<std::int16_t>(rows[r][j]);
  st().break_count = 3;
  st().sort_done = 1;
  complete_break_rows(st());
  ASSERT_EQ(st().break_count, 2);
  const int want[2][4] = {{1, 1, 8, 1}, {3, 2, 4, 0}};
  for (int r = 0; r < 2; ++r)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(st().break_spec(r + 1, j + 1), want[r][j]) << r << j;
  EXPECT_EQ(st().break_spec(3, 1), 0);
  EXPECT_EQ(st().sort_done, 0);
}

TEST_F(SortKeys, AnswerNumbers) {
  const struct {
    const char* typed;
    int value;
  } cases[] = {{"5 ", 5}, {"12", 12}, {" 7_", 7}, {"0", 0}, {"  ", -1}, {"__", -1}, {"A ", -1}, {"1A", -1},
               {"-1", -1}, {"1.5", -1}, {"99999", -1}};
  for (const auto& c : cases) EXPECT_EQ(answer_number(c.typed), c.value) << c.typed;
}

}  // namespace
}  // namespace zel
