// The totals matrix: as wide as the view has fields (a view of 99 fields
// totals its last field too), one level per break and the grand total,
// and the summary classes of the derived kinds.

#include <gtest/gtest.h>

#include "print/report_totals.h"

namespace zel {
namespace {

TEST(ReportTotals, EveryFieldOfAWideViewHasItsColumn) {
  ReportTotals t;
  t.reset(99, 5);
  EXPECT_EQ(t.levels(), 6);
  t.add(99, 2.5);
  t.add(61, 1.25);
  t.count_record();
  t.add(99, 0.5);
  t.count_record();
  for (int level = 1; level <= 6; ++level) {
    EXPECT_DOUBLE_EQ(t.at(99, level), 3.0);
    EXPECT_DOUBLE_EQ(t.at(61, level), 1.25);
    EXPECT_DOUBLE_EQ(t.count(level), 2.0);
  }
  t.clear_levels(2);
  EXPECT_DOUBLE_EQ(t.at(99, 2), 0.0);
  EXPECT_DOUBLE_EQ(t.count(1), 0.0);
  EXPECT_DOUBLE_EQ(t.at(99, 3), 3.0);
  EXPECT_THROW(t.at(101, 1), std::out_of_range);
}

TEST(ReportTotals, SummaryClassesOfTheDerivedKinds) {
  const int classes[13] = {0, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 0, 0};
  for (int kind = 0; kind <= 12; ++kind) EXPECT_EQ(summary_class(kind), classes[kind]) << kind;
  EXPECT_FALSE(averaged_kind(4));
  EXPECT_TRUE(averaged_kind(5));
  EXPECT_TRUE(averaged_kind(10));
}

}  // namespace
}  // namespace zel
