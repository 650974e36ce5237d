/*
 * Checks that state arrays count from 1, refuse subscripts outside their bounds and take their
 * sizes from the limits in the state.
 */
#include "shared/state/common_state.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(StateArray, OneBasedAndEveryOutOfRangeSubscriptIsReported) {
  IntArray<2> a{"group_tab"};
  a.dim({3, 4});
  a(3, 4) = 9;
  a(1, 1) = 1;
  EXPECT_EQ(a(3, 4), 9);
  EXPECT_TRUE(a.contains(2, 2));
  EXPECT_FALSE(a.contains(0, 2));
  for (auto [i, j] : {std::pair{0, 1}, {1, 0}, {4, 1}, {1, 5}, {-1, -1}}) EXPECT_THROW(a(i, j), StateRangeError);
  try {
    a(4, 1);
  } catch (const StateRangeError& e) {
    // The message carries the name given at construction and both subscripts.
    EXPECT_STREQ(e.what(), "subscript out of range: group_tab(4,1)");
  }
}

TEST(CommonState, ArraysAreSizedFromTheLimits) {
  CommonState s;
  s.max_fields = 30;
  s.max_query_conditions = 12;
  s.max_query_sets = 5;
  // The limits must be set before this call, which sizes the arrays from them.
  s.dimension_arrays();
  // Fields get one slot beyond max_fields, so 31 is valid and 32 is not.
  s.field_value(31) = "scratch";
  EXPECT_THROW(s.field_value(32), StateRangeError);
  EXPECT_EQ(s.field_attr.upper(0), 17);
  EXPECT_NO_THROW(s.field_attr(17, 31));
  EXPECT_NO_THROW(s.query_flags(12));
  EXPECT_THROW(s.query_flags(13), StateRangeError);
}

}  // namespace
}  // namespace zel
