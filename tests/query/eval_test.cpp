#include "shared/eval/query_eval.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/key_script.h"
#include "query_fixture.h"
#include "shared/state/host.h"
#include "shared/eval/query_fields.h"
#include "temp_home.h"

namespace zel {
namespace {

using testing::compile;

const TodaySource kToday{nullptr, Date{3, 4, 2024}};

class QueryEval : public ::testing::Test {
 protected:
  QueryEval() { testing::make_view(st); }

  // The verdict of `query` on a record with the given field values (all
  // other fields blank over their length).
  int judge(const std::string& query, const std::map<int, std::string>& values) {
    CompileResult r = compile(st, query);
    EXPECT_TRUE(r.ok()) << query << " rejected with " << r.message;
    for (int f = 1; f <= st.field_count; ++f) st.field_value(f) = std::string(static_cast<std::size_t>(st.field_attr(3, f)), ' ');
    for (const auto& [f, v] : values) st.field_value(f) = v;
    QueryVerdict v = judge_record(st, kToday);
    EXPECT_EQ(v.bug_set, 0) << query;
    return v.result;
  }

  CommonState st;
};

struct Case {
  const char* query;
  std::map<int, std::string> values;
  int expected;
};

class QueryEvalCases : public QueryEval {
 protected:
  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string record;
      for (const auto& [f, v] : c.values) record += " #" + std::to_string(f) + "=[" + v + "]";
      SCOPED_TRACE(std::string(c.query) + " on" + record);
      EXPECT_EQ(judge(c.query, c.values), c.expected);
    }
  }
};

TEST_F(QueryEvalCases, AndBindsMoreStronglyThanOr) {
  check({
      {"#2=A OR #3=B AND #4=C", {{2, "A"}}, 1},
      {"#2=A OR #3=B AND #4=C", {{3, "B"}, {4, "C"}}, 1},
      {"#2=A OR #3=B AND #4=C", {{3, "B"}}, 0},
      {"#2=A AND #3=B OR #4=C", {{2, "A"}, {4, "C"}}, 1},
      {"#2=A AND #3=B OR #4=C", {{3, "B"}}, 0},
      {"#2=A AND (#3=B OR #4=C)", {{2, "A"}, {4, "C"}}, 1},
      {"#2=A AND (#3=B OR #4=C)", {{4, "C"}}, 0},
      // The sub-set is false, the AND skips to the OR, condition 3 decides.
      {"(#2=A) AND #3=B OR #4=C", {{2, "X"}, {4, "C"}}, 1},
      {"(#2=A) AND #3=B OR #4=C", {{2, "X"}, {3, "B"}}, 0},
      {"(#2=A OR #3=B) AND (#4=C OR #2=D)", {{3, "B"}, {2, "D"}}, 1},
      {"(#2=A OR #3=B) AND (#4=C OR #2=D)", {{3, "B"}}, 0},
      {"((#2=A OR #3=B)) OR #4=C", {{3, "B"}}, 1},
      {"#2=A OR ((#3=B AND #4=C) OR #2=D)", {{3, "B"}, {4, "C"}}, 1},
      {"#2=A OR ((#3=B AND #4=C) OR #2=D)", {{3, "B"}, {2, "Q"}}, 0},
  });
}

TEST_F(QueryEvalCases, TextInCapitalsWildcardsAndScans) {
  check({
      {"#2=SMITH", {{2, "smith     "}}, 1},
      {"#2=smith", {{2, "smith     "}}, 0},  // the constant on the right is taken as stored
      {"smith=#2", {{2, "SMITH     "}}, 1},  // on the left it is put into capitals
      {"#2=A*C", {{2, "ABC"}}, 1},
      {"#2=A*C", {{2, "ABD"}}, 0},
      {"A*C=#2", {{2, "abc"}}, 1},
      {"A*C<#2", {{2, "ABD"}}, 1},
      {"#2=ABC", {{2, "AB"}}, 1},  // compared as far as the shorter text goes
      {"#2>#3", {{2, "b"}, {3, "A"}}, 1},
      {"[SCAN]#3=SON", {{3, "JOHNSON             "}}, 1},
      {"[SCAN]#3=SON", {{3, "johnson"}}, 1},
      {"[SCAN]#3=SON", {{3, "SMITH               "}}, 0},
      {"[SCAN]#3<>SON", {{3, "SMITH               "}}, 1},
      {"[SCAN]#3<>SON", {{3, "MASON               "}}, 0},
      {"#3=SON", {{3, "JOHNSON             "}}, 0},
  });
}

TEST_F(QueryEvalCases, NumbersWithBlanksAndTolerance) {
  check({
      {"#6=12.5", {{6, "  12.50"}}, 1},
      {"#6=12.5", {{6, "12.51"}}, 0},
      {"#5=12.5", {{5, "12.5000001"}}, 1},  // within the tolerance
      {"#5<>12.5", {{5, "12.5000001"}}, 0},
      {"#5<>12.5", {{5, "12.500002"}}, 1},
      {"#6<200", {{6, "  150"}}, 1},
      {"#6<200", {{6, "1 000"}}, 0},  // blanks inside the number are ignored
      {"#6>-3", {{6, ""}}, 1},        // no number is 0
      {"#6>=7", {{6, "7XYZ"}}, 1},
      {"#6<=1", {{6, "1E2"}}, 0},
      {"#5=150", {{5, " 1.5 D+2"}}, 1},
      {"#5=150", {{5, "1.5E"}}, 0},  // an exponent without digits is no exponent
      {"#5>99999999", {{5, "12345678901234567890"}}, 1},
      {"#5=1.5", {{5, "1.50000000000000000"}}, 1},
      {"#5=-.25", {{5, "- .250"}}, 1},
      {"5<#6", {{6, "10"}}, 1},
      {"#6=#10", {{6, " 2.50"}, {10, "2.5"}}, 1},
  });
}

TEST_F(QueryEvalCases, DatesCompareInCalendarOrder) {
  check({
      {"#7<01-01-87", {{7, "12-31-86"}}, 1},
      {"#7>01-01-87", {{7, "12-31-86"}}, 0},
      {"#7<=01/01/87", {{7, "12/31/86"}}, 1},
      {"#7<01/01/87", {{7, "12-31-86"}}, 1},  // each text has its own separator
      {"#7=**/**/87", {{7, "05/06/87"}}, 1},
      {"#7=**/**/87", {{7, "05/06/86"}}, 0},
      {"#7=MM-DD-YY", {{7, "03-04-24"}}, 1},
      {"#7<MM-DD-YY", {{7, "12-31-23"}}, 1},
      {"MM-DD-YY>#7", {{7, "12-31-23"}}, 1},
      {"#8=MM/DD/YYYY", {{8, "03/04/2024"}}, 1},
      {"#8<12-01-1987", {{8, "06-15-1988"}}, 0},
      // A 10-character date against an 8-character one: compared as text.
      {"#8<12-31-86", {{8, "01-01-1987"}}, 1},
      // Not a date (month 13): compared as text.
      {"#7<01-01-87", {{7, "13-01-86"}}, 0},
      // A scan condition is never turned around.
      {"[SCAN]#7=01-01-87", {{7, "01-01-87"}}, 1},
  });
}

TEST_F(QueryEvalCases, MixedOperandKinds) {
  check({
      // Left text field, right numeric field: compared as text.
      {"#2<#6", {{2, "9"}, {6, "10"}}, 0},
      // Left numeric field, right text field: compared as numbers.
      {"#6>#2", {{6, "10"}, {2, "9"}}, 1},
      {"#6=#2", {{6, "10"}, {2, "10.0"}}, 1},
  });
}

// Hand-made compiled tables that no compile can produce.
class DamagedQuery : public QueryEval {
 protected:
  DamagedQuery() {
    compile(st, "#2=A OR #3=B");  // conditions 1 and 2, set 1 = (1, 12, 2)
  }
  void set(int s, std::vector<int> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      st.query_terms(static_cast<int>(i) + 1, s) = static_cast<std::int16_t>(entries[i]);
    st.query_sets(2, s) = static_cast<std::int16_t>(entries.size());
  }
};

TEST_F(DamagedQuery, IsReportedWithItsSet) {
  struct Case {
    std::vector<std::vector<int>> sets;
    int bug_set;
  };
  const Case cases[] = {
      {{{1, 13, 2}}, 1},             // a connector slot with neither AND nor OR
      {{{-2}, {2, 11, 1, 7, 2}}, 2},  // the same in a sub-set
      {{{-1}}, 1},                    // a set that is its own sub-set
      {{{-2}, {-2}}, 2},
      {{{0}}, 1},
      {{{3}}, 1},  // a condition that was never compiled (both operands empty)
  };
  for (const Case& c : cases) {
    for (int s = 1; s <= 5; ++s) set(s, {});
    for (std::size_t s = 0; s < c.sets.size(); ++s) set(static_cast<int>(s) + 1, c.sets[s]);
    st.field_value(2) = "X";
    QueryVerdict v = judge_record(st, kToday);
    EXPECT_EQ(v.result, 0);
    EXPECT_EQ(v.bug_set, c.bug_set);
    // A pass over data records finds the same damage (every field at position 1).
    st.dat_rec = "X";
    const QueryFields pass(st);
    EXPECT_FALSE(pass.flat());
    EXPECT_EQ(pass.judge(st, kToday).bug_set, c.bug_set);
  }
}

TEST_F(DamagedQuery, ADecisiveOperandEndsTheWalkBeforeTheDamage) {
  set(1, {1, 12, 2, 99, 2});  // the slot after condition 2 is damaged
  st.field_value(2) = "A";
  EXPECT_EQ(judge_record(st, kToday).bug_set, 0);
  EXPECT_EQ(judge_record(st, kToday).result, 1);
  st.field_value(2) = "X";
  st.field_value(3) = "B";
  EXPECT_EQ(judge_record(st, kToday).bug_set, 1);

  // The same in a pass over data records, which falls back to the tables.
  const QueryFields pass(st);
  ASSERT_FALSE(pass.flat());
  st.dat_rec = "A";
  EXPECT_EQ(pass.judge(st, kToday).result, 1);
  st.dat_rec = "B";
  EXPECT_EQ(pass.judge(st, kToday).bug_set, 1);
}

TEST_F(QueryEval, APassJudgesOnlyTheFieldsItLoadsFromTheRecord) {
  ASSERT_TRUE(compile(st, "#2=A AND #3=B").ok());
  EXPECT_TRUE(QueryFields(st).flat());
  // With field 3 past the view's fields the pass does not load it from
  // dat_rec: the tables are evaluated on what field_value holds.
  st.field_count = 2;
  const QueryFields pass(st);
  EXPECT_FALSE(pass.flat());
  st.field_value(3) = "B";
  st.dat_rec = "A";
  EXPECT_EQ(pass.judge(st, kToday).result, 1);
}

TEST(QueryEvalHost, ADamagedQueryShowsTheBugAndDoesNotQualify) {
  TempHome home;
  Machine m(Drives(home.path()), std::make_unique<KeyScript>(parse_key_script("x"), nullptr));
  Host h(m);
  testing::make_view(h.state());
  compile(h.state(), "#2=A OR #3=B");
  h.state().query_terms(2, 1) = 0;
  bool error = false;
  EXPECT_EQ(evaluate_query(h, error), 0);
  EXPECT_TRUE(error);
  const std::string shown = "47-QUERY BUG  1 , PRESS ANY KEY TO PROCEED";
  EXPECT_EQ(h.screen().row_text(22).substr(1, shown.size()), shown);

  // A sound query leaves the flag alone.
  compile(h.state(), "#2=A OR #3=B");
  h.state().field_value(3) = "B";
  error = false;
  EXPECT_EQ(evaluate_query(h, error), 1);
  EXPECT_FALSE(error);
}

}  // namespace
}  // namespace zel
