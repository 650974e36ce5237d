#include "shared/eval/query_compiler.h"
#include "shared/eval/query_key_range.h"

#include <gtest/gtest.h>

#include "query_fixture.h"

namespace zel {
namespace {

using testing::compile;
using testing::condition;
using testing::set_entries;
using V = std::vector<int>;

class QueryCompiler : public ::testing::Test {
 protected:
  QueryCompiler() { testing::make_view(st); }
  CommonState st;
};

TEST_F(QueryCompiler, TheExampleQueryCompilesEntryByEntry) {
  ASSERT_TRUE(compile(st, "( #2=ABC  OR  #3<>#4 ) AND #6<200").ok());
  EXPECT_EQ(set_entries(st, 1), (V{-2, 11, 3}));
  EXPECT_EQ(set_entries(st, 2), (V{1, 12, 2}));
  EXPECT_EQ(st.query_sets(2, 3), 0);
  EXPECT_EQ(condition(st, 1), (V{1, 2, 10, 1, 4, 1, 3}));
  EXPECT_EQ(condition(st, 2), (V{1, 3, 20, 6, 1, 4, 20}));
  EXPECT_EQ(condition(st, 3), (V{2, 6, 6, 2, 4, 4, 3}));
  EXPECT_EQ(st.query_values, "ABC200");
  EXPECT_EQ(st.query_flags(1) + st.query_flags(2) + st.query_flags(3), 0);
}

// How the sets of different groupings are linked.
TEST_F(QueryCompiler, SetsFollowTheParentheses) {
  struct Case {
    const char* query;
    std::vector<V> sets;
  };
  const Case cases[] = {
      {"#2=A", {{1}}},
      {"#2=A AND #3=B OR #4=C", {{1, 11, 2, 12, 3}}},
      {"#2=A AND (#3=B OR #4=C)", {{1, 11, -2}, {2, 12, 3}}},
      {"(#2=A OR #3=B) AND #4=C", {{-2, 11, 3}, {1, 12, 2}}},
      {"(#2=A AND #3=B) OR (#4=C AND #2=D) OR #3=E", {{-2, 12, -3, 12, 5}, {1, 11, 2}, {3, 11, 4}}},
      // Set 2 holds no condition of its own: it is linked when its inner set is.
      {"((#2=A OR #3=B)) OR #4=C", {{-2, 12, 3}, {-3}, {1, 12, 2}}},
      {"#2=A OR ((#3=B AND #4=C) OR #2=D)", {{1, 12, -2}, {-3, 12, 4}, {2, 11, 3}}},
      {"(#2=A OR #3=B)", {{-2}, {1, 12, 2}}},
      // With 5 sets allowed, 4 pairs of parentheses pass.
      {"(#2=A OR (#3=B OR (#4=C OR (#2=D OR #3=E))))",
       {{-2}, {1, 12, -3}, {2, 12, -4}, {3, 12, -5}, {4, 12, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    CompileResult r = compile(st, c.query);
    ASSERT_TRUE(r.ok()) << r.message;
    for (std::size_t s = 0; s < c.sets.size(); ++s) EXPECT_EQ(set_entries(st, static_cast<int>(s) + 1), c.sets[s]);
    for (int s = static_cast<int>(c.sets.size()) + 1; s <= 5; ++s) EXPECT_EQ(st.query_sets(2, s), 0);
  }
}

TEST_F(QueryCompiler, ComparisonCodesAreTheSumOfTheOperatorCharacters) {
  struct Case {
    const char* query;
    int code;
  };
  const Case cases[] = {{"#6=5", 1},  {"#6<5", 2},  {"#6<=5", 3}, {"#6=<5", 3}, {"#6>5", 4}, {"#6>=5", 5},
                        {"#6=>5", 5}, {"#6<>5", 6}, {"#6><5", 6}, {"#6==5", 1}, {"#6<<5", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    ASSERT_TRUE(compile(st, c.query).ok());
    EXPECT_EQ(condition(st, 1), (V{2, 6, 6, c.code, 4, 1, 1}));
  }
  // A third operator character starts the right operand.
  ASSERT_TRUE(compile(st, "#2<>=5").ok());
  EXPECT_EQ(condition(st, 1), (V{1, 2, 10, 6, 4, 1, 2}));
  EXPECT_EQ(st.query_values, "=5");
}

TEST_F(QueryCompiler, OperandsAndConstants) {
  // A left constant against a numeric field keeps its side and code.
  ASSERT_TRUE(compile(st, "5<#6").ok());
  EXPECT_EQ(condition(st, 1), (V{4, 1, 1, 2, 2, 6, 6}));

  // Quoted constants keep blanks and parentheses, and do not count as sets.
  ASSERT_TRUE(compile(st, "#2='A(B' OR #3 = 'X Y' AND #4=Z").ok());
  EXPECT_EQ(st.query_values, "A(BX YZ");
  EXPECT_EQ(set_entries(st, 1), (V{1, 12, 2, 11, 3}));
  EXPECT_EQ(condition(st, 1), (V{1, 2, 10, 1, 4, 1, 3}));
  EXPECT_EQ(condition(st, 2), (V{1, 3, 20, 1, 4, 4, 3}));
  EXPECT_EQ(condition(st, 3), (V{1, 4, 20, 1, 4, 7, 1}));

  // Parentheses in an unquoted constant count as a set; a set that holds no
  // condition is not linked, and the constant loses them.
  ASSERT_TRUE(compile(st, "#2=(X) OR #3=B OR #4=C").ok());
  EXPECT_EQ(set_entries(st, 1), (V{1, 12, 2, 12, 3}));
  EXPECT_EQ(set_entries(st, 2), V{});
  EXPECT_EQ(st.query_values, "XBC");
}

TEST_F(QueryCompiler, NormalisingDropsBlanksAndMarksScans) {
  ASSERT_TRUE(compile(st, "  [SCAN] #3 = SON   OR  #2=A\"B__").ok());
  EXPECT_EQ(st.query_flags(1), 1);
  EXPECT_EQ(st.query_flags(2), 0);
  EXPECT_EQ(st.query_values, "SONA`B");  // a double quote is stored as "`"
  EXPECT_EQ(condition(st, 1), (V{1, 3, 20, 1, 4, 1, 3}));

  // Field numbers are the leading digits after "#"; a hidden field is
  // usable on a master screen.
  ASSERT_TRUE(compile(st, "#9X=A").ok());
  EXPECT_EQ(condition(st, 1), (V{1, 9, 5, 1, 4, 1, 1}));
}

TEST_F(QueryCompiler, AnEmptyTextRemovesTheQueryAndKeepsTheTables) {
  ASSERT_TRUE(compile(st, "#2=A").ok());
  for (const char* empty : {"", "   ", "__ _", "\xFF"}) {
    SCOPED_TRACE(empty);
    EXPECT_TRUE(compile(st, empty).ok());
    EXPECT_EQ(st.query, "");
    EXPECT_EQ(set_entries(st, 1), (V{1}));
    EXPECT_EQ(st.query_values, "A");
  }
}

TEST_F(QueryCompiler, RejectionsCarryTheirMessageNumber) {
  struct Case {
    const char* query;
    int message;
    int number;
    int screen_kind;
  };
  const Case cases[] = {
      {"#2='ABC", 42, 0, 0},
      {"#2='' OR #3=A", 42, 0, 0},
      {"(#2=A OR #3=B", 43, 0, 0},
      {"#2=A OR #3=B)", 43, 0, 0},
      {"(#2=A OR (#3=B OR (#4=C OR (#2=D OR (#3=E OR #4=F)))))", 43, 0, 0},
      {"(#2=A)", 44, 0, 0},
      {"(#2=A) OR (#3=B) OR (#4=C)", 44, 0, 0},
      {"#2=A OR #2=B OR #2=C OR #2=D OR #2=E OR #2=F OR #2=G OR #2=H OR #2=I OR #2=J OR #2=K", 44, 0, 0},
      {"#2=A) OR (#3=B", 45, 0, 0},
      {"() OR #2=A OR #3=B", 45, 0, 0},
      {"(#2=A OR #3=B)) OR (#4=C", 45, 0, 0},
      {"#2=A OR#3=B", 46, 0, 0},
      {"#2='JONES AND SON'", 46, 0, 0},
      {"#2=A OR #3", 46, 0, 0},
      {"#2=AB=C OR #3X", 46, 0, 0},  // two operators in one condition, none in the other
      {"#2= OR #3=B", 46, 0, 0},     // nothing to compare with
      {"#2", 46, 0, 0},
      {"#99=A", 48, 99, 0},
      {"#0=A", 48, 0, 0},
      {"#=A", 48, 0, 0},
      {"#2=A OR #11=B", 48, 11, 0},
      {"#9=A", 48, 9, 1},  // hidden on an alternate screen
      {"ABC=XYZ", 49, 1, 0},
      {"#6=12A", 49, 1, 0},
      {"#2=A OR #6=1E5", 49, 2, 0},
      {"#6=#5", 49, 1, 0},   // right numeric field longer than 16
      {"#6=1234567890123456", 0, 0, 0},  // 16 digits are taken, 17 are not
      {"#6=12345678901234567", 49, 1, 0},
      {"#2=#5", 49, 1, 0},   // text against a numeric field longer than 16
      {"12A<#6", 49, 1, 0},  // left constant against a numeric field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    st.screen_kind = static_cast<std::int16_t>(c.screen_kind);
    CompileResult r = compile(st, c.query);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.number, c.number);
  }
}

TEST_F(QueryCompiler, ARejectionLeavesTheLastCompiledQuery) {
  ASSERT_TRUE(compile(st, "(#2=A OR [SCAN]#3=B) AND #6<7").ok());
  const CommonState before = st;
  EXPECT_EQ(compile(st, "#2=A AND #6=X").message, 49);
  EXPECT_EQ(st.query_values, before.query_values);
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(set_entries(st, s), set_entries(before, s));
  for (int c = 1; c <= 10; ++c) {
    EXPECT_EQ(condition(st, c), condition(before, c));
    EXPECT_EQ(st.query_flags(c), before.query_flags(c));
  }
  // The next successful compile replaces everything, stale entries too.
  ASSERT_TRUE(compile(st, "#2=Q").ok());
  EXPECT_EQ(set_entries(st, 2), V{});
  EXPECT_EQ(condition(st, 3), (V{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(st.query_flags(2), 0);
}

TEST_F(QueryCompiler, MessagesPrintTheirNumbersWithSignPlaces) {
  EXPECT_EQ(compile_message(st, compile(st, "(#2=A")), "43-PARENTHESIS INEQUALITY, OR MORE THAN  5  SETS");
  EXPECT_EQ(compile_message(st, compile(st, "(#2=A)")), "44-AND/OR DEFINITION ERROR, OR MORE THAN  10  CONDITIONS");
  EXPECT_EQ(compile_message(st, compile(st, "#12=A")), "48- # 12  IS AN INVALID FIELD NUMBER ");
  EXPECT_EQ(compile_message(st, compile(st, "#2=A OR A=B")), "49-ERROR- TYPE/LENGTH/MORE THAN 16 DIGITS IN CONDITION  2 ");
  EXPECT_EQ(compile_message(st, compile(st, "'A")), "42-QUERY CONSTRUCTION (QUOTES) ERROR");
  EXPECT_EQ(compile_message(st, compile(st, ")#2=A OR #3=B(")), "45-INCORRECT GROUPING ");
  EXPECT_EQ(compile_message(st, compile(st, "#2")), "46-QUERY CONSTRUCTION ERROR");
}

TEST_F(QueryCompiler, KeyRangeFromTheQuery) {
  struct Case {
    const char* query;
    int range_on;
    int op;
    const char* value;
  };
  const Case cases[] = {
      {"#1=SMITH", 1, 1, "SMITH"},
      {"#1>=SMITHERSONS", 1, 5, "SMITHERSON"},  // compared over the key's 10 characters only
      {"#1>=M AND #2=A", 0, 5, "M"},
      {"#2=A AND #1<K", 0, 2, "K"},
      {"M<#1", 1, 4, "M"},   // mirrored: the key is greater than M
      {"M>=#1", 1, 3, "M"},  // the key is at most M
      {"#1=A AND #10=5", 1, 1, "A"},
      {"#1=SM*", 1, 0, nullptr},
      {"#1<>A", 1, 0, nullptr},
      {"#1=A OR #1=B", 1, 0, nullptr},
      {"#1=DELTA OR #2=OSLO", 0, 0, nullptr},  // an OR gives no range, whatever it names
      {"(#1=A OR #1=B) AND #1=C", 1, 0, nullptr},
      {"[SCAN]#1=SON", 1, 0, nullptr},
      {"#1=#2", 0, 0, nullptr},
      {"#1>A AND #1<C", 1, 0, nullptr},  // the second key condition ends the range
      {"#1>A AND #1=#10", 1, 4, "A"},    // what was found before stays
      {"#3=A", 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    ASSERT_TRUE(compile(st, c.query).ok());
    st.key_value = "unset";
    st.key_op = 9;
    derive_query_key_range(st);
    EXPECT_EQ(st.key_range_on, c.range_on);
    EXPECT_EQ(st.key_op, c.op);
    if (c.value != nullptr) {
      EXPECT_EQ(st.key_value, c.value);
    }
  }
}

// The index holds keys in the order of their characters: a key condition
// that compares numbers or dates (turned into year, month, day) gives no
// range, or the walk would pass records the query accepts.
TEST_F(QueryCompiler, NoKeyRangeWhereTheQueryComparesInAnotherOrder) {
  struct Case {
    int key;
    const char* query;
    int op;
  };
  const Case cases[] = {
      {10, "#10>7", 0},           // a numeric key: 10 is above 7, its text is not
      {7, "#7>06-01-87", 0},      // a date key: 01-01-88 is above 06-01-87
      {8, "12/31/1999>=#8", 0},
      {1, "#1>=06-01-87", 0},     // 8 characters of the 10-character key are compared
      {7, "#7>06.01.87", 4},      // no date: the characters decide
      {1, "#1>=06-01/8765", 5},   // 10 characters, but two different separators
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    st.key_field = static_cast<std::int16_t>(c.key);
    st.key_len = st.field_attr(3, c.key);
    ASSERT_TRUE(compile(st, c.query).ok());
    st.key_op = 9;
    derive_query_key_range(st);
    EXPECT_EQ(st.key_op, c.op);
  }
}

TEST_F(QueryCompiler, ADamagedComparisonGivesNoKeyRange) {
  // Tables read back from a damaged selection file: the comparison of the
  // key condition is no comparison code.
  for (int op : {0, 7, 99, -3}) {
    SCOPED_TRACE(op);
    ASSERT_TRUE(compile(st, "#1=SMITH").ok());
    st.query_conds(4, 1) = static_cast<std::int16_t>(op);
    st.key_op = 9;
    derive_query_key_range(st);
    EXPECT_EQ(st.key_op, 0);
  }
}

}  // namespace
}  // namespace zel
