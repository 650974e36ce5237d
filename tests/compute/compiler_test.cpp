/*
 * Checks how compute statements are turned into numbered sets of operand and operator entries, and
 * how bad ones are refused. Most tests fill a fresh CommonState with a view, compile one statement
 * through compile_as, then read the stored tables back or compare the error number and operand.
 * The last test runs compile_compute on a Host instead, where a ComputeRun carries the statement
 * number, error flag and message count from call to call. The state is shared between calls within
 * a test, so the order of compilations matters wherever one test compiles several.
 */
#include "shared/eval/compute_compiler.h"

#include <gtest/gtest.h>

#include <vector>

#include "compute_fixture.h"
#include "platform/key_script.h"
#include "shared/state/host.h"
#include "temp_home.h"

namespace zel {
namespace {

// Reads back set s of statement c in stored order; all the indexes are 1-based, and an unused set
// gives an empty vector.
std::vector<int> set_entries(const CommonState& st, int s, int c = 1) {
  std::vector<int> out;
  for (int k = 1; k <= st.compute_count(s, c); ++k) out.push_back(st.compute_code(k, s, c));
  return out;
}

// In a set, operands and operators alternate. A positive operand entry is an operand number, a
// negative one points to another set: {1, 3, -2} is operand 1, times (3), the result of set 2, and
// {2, 1, 3} is operand 2 plus (1) operand 3.
TEST(ComputeCompiler, WorkedExampleEntryByEntry) {
  CommonState st;
  fill_compute_view(st);
  ASSERT_EQ(compile_as(st, "COMPUTE #1*(#2+10)").number, 0);
  EXPECT_EQ(st.compute_ref(1, 1, 1), 1);
  EXPECT_EQ(st.compute_ref(2, 1, 1), 0);
  EXPECT_EQ(st.compute_ref(1, 2, 1), 2);
  EXPECT_EQ(st.compute_ref(2, 2, 1), 0);
  // A second value of 0 means the first is a field number. Otherwise the pair is start and length
  // in compute_text, so (1, 2) picks out "10".
  EXPECT_EQ(st.compute_ref(1, 3, 1), 1);
  EXPECT_EQ(st.compute_ref(2, 3, 1), 2);
  EXPECT_EQ(st.compute_text(1), "10");
  EXPECT_EQ(set_entries(st, 1), (std::vector<int>{1, 3, -2}));
  EXPECT_EQ(set_entries(st, 2), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(st.compute_count(3, 1), 0);
  EXPECT_EQ(st.stmt_desc(3, 1, 6), 1001);
  EXPECT_EQ(st.field_attr(16, 6), 0);
}

// Sets are numbered as their parentheses open, with set 1 for the whole expression. In ((#1)+#2)
// set 1 is therefore only a pointer to set 2, which takes its left side from set 3. Operands are
// numbered from left to right across the sets, and a field used twice gets two numbers.
TEST(ComputeCompiler, CompiledShapes) {
  struct Case {
    const char* stmt;
    int field;
    // Set n is element n - 1. The operator entries seen here are 1 for +, 2 for -, 3 for *, 6 for
    // > and 7 for <.
    std::vector<std::vector<int>> sets;
    const char* text;
    // Either a field number with 0, negative when a minus sign belongs to the field, or start and
    // length in the text. Quotes count: '02/01/84' takes positions 1 to 10, so the 30 after it is
    // (11, 2).
    std::vector<std::pair<int, int>> refs;
  };
  const Case cases[] = {
      {"COMPUTE #2+#3", 6, {{1, 1, 2}}, "", {{2, 0}, {3, 0}}},
      {"COMPUTE  #2 * ( #3 _- 1 )", 6, {{1, 3, -2}, {2, 2, 3}}, "1", {{2, 0}, {3, 0}, {1, 1}}},
      {"COMPUTE (#1+#2)*(#3+#1)", 6, {{-2, 3, -3}, {1, 1, 2}, {3, 1, 4}}, "", {{1, 0}, {2, 0}, {3, 0}, {1, 0}}},
      {"COMPUTE ((#1)+#2)", 6, {{-2}, {-3, 1, 2}, {1}}, "", {{1, 0}, {2, 0}}},
      {"COMPUTE #1+((#2))", 6, {{1, 1, -2}, {-3}, {2}}, "", {{1, 0}, {2, 0}}},
      // a sign after an operator or "(" belongs to the operand
      {"COMPUTE #2+-#3", 6, {{1, 1, 2}}, "", {{2, 0}, {-3, 0}}},
      {"COMPUTE #1*(-5)", 6, {{1, 3, -2}, {2}}, "-5", {{1, 0}, {1, 2}}},
      {"COMPUTE #1-+2.5", 6, {{1, 2, 2}}, "+2.5", {{1, 0}, {1, 4}}},
      // separators of date constants are not operators; constants keep them
      {"COMPUTE-DATE '02/01/84'+30", 7, {{1, 1, 2}}, "'02/01/84'30", {{1, 10}, {11, 2}}},
      {"COMPUTE-DATE '02-01-1984'-#1", 7, {{1, 2, 2}}, "'02-01-1984'", {{1, 12}, {1, 0}}},
      {"COMPUTE-DATE 'MM/DD/YY'+#4", 7, {{1, 1, 2}}, "'MM/DD/YY'", {{1, 10}, {4, 0}}},
      {"TALLY #1>#2<#3", 6, {{1, 6, 2, 7, 3}}, "", {{1, 0}, {2, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    CommonState st;
    fill_compute_view(st);
    ASSERT_EQ(compile_as(st, c.stmt, c.field).number, 0) << c.stmt;
    for (std::size_t s = 0; s < c.sets.size(); ++s)
      EXPECT_EQ(set_entries(st, static_cast<int>(s) + 1), c.sets[s]) << c.stmt << " set " << s + 1;
    // The set after the last expected one must be empty, or a surplus set would go unnoticed.
    EXPECT_EQ(st.compute_count(static_cast<int>(c.sets.size()) + 1, 1), 0) << c.stmt;
    EXPECT_EQ(st.compute_text(1), c.text) << c.stmt;
    for (std::size_t d = 0; d < c.refs.size(); ++d) {
      EXPECT_EQ(st.compute_ref(1, static_cast<int>(d) + 1, 1), c.refs[d].first) << c.stmt << " operand " << d + 1;
      EXPECT_EQ(st.compute_ref(2, static_cast<int>(d) + 1, 1), c.refs[d].second) << c.stmt << " operand " << d + 1;
    }
  }
}

// The whole expression uses up one of the five sets, so four nested pairs of parentheses still fit
// and a fifth gives 13. Dates are checked by month and day without regard to the year: February 29
// passes in 1989, February 30 does not, and 00/00 is accepted.
TEST(ComputeCompiler, RefusedStatements) {
  struct Case {
    const char* stmt;
    int field;
    int number;
    // Filled for error 17 alone, with the operand as typed, including its sign or quotes.
    const char* operand;
  };
  const Case cases[] = {
      {"COMPUTE #1+1", 5, 12, ""},                 // text field
      {"COMPUTE-DATE '02/01/84'+1", 5, 12, ""},    // date statement in a field of 3
      {"ASSIGN 5", 6, 12, ""},                     // no compute keyword
      {"COMPUTE (#2+#3", 6, 13, ""},
      {"COMPUTE (((((#1)))))", 6, 13, ""},         // six sets, five allowed
      {"COMPUTE ((((#1))))", 6, 0, ""},
      {"COMPUTE +#2", 6, 14, ""},
      {"COMPUTE #1+1+1+1+1+1+1+1+1+1+1", 6, 14, ""},  // ten operations, nine allowed
      {"COMPUTE #1+1+1+1+1+1+1+1+1+1", 6, 0, ""},
      {"COMPUTE (-1)+(-1)+(-1)+(-1)+1+1+1+1+1+1", 6, 0, ""},  // signs after "(" are not counted
      {"COMPUTE #2*()", 6, 15, ""},
      {"COMPUTE (#2)(#3)", 6, 15, ""},
      {"COMPUTE #2)+(#3", 6, 15, ""},
      {"COMPUTE #2+", 6, 15, ""},
      {"COMPUTE #2+*#3", 6, 15, ""},                 // only the first two operators are signs
      {"COMPUTE (*#3)", 6, 15, ""},
      {"COMPUTE #2+--#3", 6, 15, ""},                // one sign at a time
      {"COMPUTE #2*-(#3+1)", 6, 15, ""},             // a sign before a parenthesis
      {"COMPUTE (#2+)*3", 6, 15, ""},
      {"COMPUTE #9", 6, 17, "#9"},                   // eight fields
      {"COMPUTE #0+1", 6, 17, "#0"},
      {"COMPUTE #5+1", 6, 17, "#5"},                 // a text mask
      {"COMPUTE #8+1", 6, 17, "#8"},                 // no length
      {"COMPUTE #1+(#2X)", 6, 17, "#2X"},
      {"COMPUTE #1+X5", 6, 17, "X5"},
      {"COMPUTE #1+1.2.3", 6, 17, "1.2.3"},
      {"COMPUTE #1*(-12345678901234567)", 6, 17, "-12345678901234567"},
      {"COMPUTE #1*(-123456789012345)", 6, 0, ""},
      {"COMPUTE-DATE '02/30/89'+#4", 7, 17, "'02/30/89'"},
      {"COMPUTE-DATE '02/29/89'+#4", 7, 0, ""},
      {"COMPUTE-DATE '13/01/89'+#4", 7, 17, "'13/01/89'"},
      {"COMPUTE-DATE '01/32/1989'+1", 7, 17, "'01/32/1989'"},
      {"COMPUTE-DATE '01/3A/1989'+1", 7, 17, "'01/3A/1989'"},
      {"COMPUTE-DATE '00/00/1989'+1", 7, 0, ""},
      {"COMPUTE-DATE #1+-'01/01/89'", 7, 17, "-'01/01/89'"},
      {"COMPUTE #1+'ABC'", 6, 17, "'ABC'"},
  };
  for (const Case& c : cases) {
    // A new state for each case, so that a descriptor stored by an accepted statement cannot reach
    // the check for a refused one.
    CommonState st;
    fill_compute_view(st);
    const ComputeError e = compile_as(st, c.stmt, c.field);
    EXPECT_EQ(e.number, c.number) << c.stmt;
    EXPECT_EQ(e.operand, c.operand) << c.stmt;
    if (c.number != 0) {
      EXPECT_EQ(st.stmt_desc(3, 1, c.field), 0) << c.stmt;
    }
  }
}

// The last argument is the statement's number within the view. Number 10 is still accepted; number
// 11 is refused and the field's statement text is erased.
TEST(ComputeCompiler, StatementsBeyondTheLimitAreEmptied) {
  CommonState st;
  fill_compute_view(st);
  EXPECT_EQ(compile_as(st, "COMPUTE #1+1", 6, 10).number, 0);
  EXPECT_EQ(compile_as(st, "COMPUTE #1+1", 6, 11).number, 11);
  EXPECT_EQ(st.field_stmt(6), "");
  EXPECT_EQ(compute_message(st, 6, {11, ""}), "11-MAXIMUM FIELDS ( 10 ) EXCEEDED");
}

// Field 6 is the target, so only #6 among the operands sets attribute 16; #1 leaves it at 0.
TEST(ComputeCompiler, SelfReferenceMarksTheFieldToKeepItsValue) {
  CommonState st;
  fill_compute_view(st);
  ASSERT_EQ(compile_as(st, "COMPUTE #1+1").number, 0);
  EXPECT_EQ(st.field_attr(16, 6), 0);
  ASSERT_EQ(compile_as(st, "TALLY #6+1", 6, 2).number, 0);
  EXPECT_EQ(st.field_attr(16, 6), 1);
}

TEST(ComputeCompiler, AFailedStatementLeavesTheStoredOneAlone) {
  CommonState st;
  fill_compute_view(st);
  ASSERT_EQ(compile_as(st, "COMPUTE (#1+2)*#3").number, 0);
  // The reference to the target field #6 comes before the invalid #9, so this also shows that
  // attribute 16 is not set until the whole statement has passed.
  EXPECT_EQ(compile_as(st, "COMPUTE #6+#1+#9").number, 17);
  EXPECT_EQ(set_entries(st, 1), (std::vector<int>{-2, 3, 3}));
  EXPECT_EQ(set_entries(st, 2), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(st.compute_text(1), "2");
  EXPECT_EQ(st.field_attr(16, 6), 0);
  // a shorter statement stored over a longer one leaves nothing of it behind
  ASSERT_EQ(compile_as(st, "COMPUTE #2").number, 0);
  EXPECT_EQ(set_entries(st, 1), (std::vector<int>{1}));
  EXPECT_EQ(st.compute_count(2, 1), 0);
  EXPECT_EQ(st.compute_ref(1, 2, 1), 0);
}

// Only 12 uses the field, by number and name, and only 17 appends the operand. Trailing blanks are
// part of the compared texts.
TEST(ComputeCompiler, MessageTexts) {
  CommonState st;
  fill_compute_view(st);
  EXPECT_EQ(compute_message(st, 5, {12, ""}), "12-FORMAT ERROR IN FIELD= 5 ,FIELD5:");
  EXPECT_EQ(compute_message(st, 6, {13, ""}), "13-PARENTHESIS INEQUALITY, OR MORE THAN 5  SETS");
  EXPECT_EQ(compute_message(st, 6, {14, ""}), "14-WRONG CONSTRUCTION,OR MORE THAN 10  OPERATIONS");
  EXPECT_EQ(compute_message(st, 6, {15, ""}), "15-WRONG OPERATOR/GROUPINGS ");
  EXPECT_EQ(compute_message(st, 6, {16, ""}), "16-COMPUTE STATEMENT IS TOO LONG ");
  EXPECT_EQ(compute_message(st, 6, {17, "#9"}), "17-INVALID FIELD # /LENGTH/FORMAT #9");
}

// The key script supplies the keys that the messages wait for. With msg_row 22 and bottom_row 24,
// one message of three lines fills the whole message area.
TEST(ComputeCompiler, MessagesWhileAViewIsOpened) {
  TempHome home;
  Machine m(Drives(home.path()), std::make_unique<KeyScript>(parse_key_script("abc"), nullptr));
  Host h(m);
  CommonState& st = h.state();
  fill_compute_view(st);
  st.state_code = 0;
  st.msg_row = 22;
  st.bottom_row = 24;
  st.win_col = 2;
  st.win_width = 78;
  // Row 5 lies outside the message rows, so this text disappears only if the screen is cleared,
  // not merely written over.
  h.screen().put(5, 1, "OLD SCREEN", Colour{});
  ComputeRun run;
  st.field_stmt(6) = "COMPUTE #1+1";
  EXPECT_EQ(compile_compute(h, 6, run), 0);
  // An accepted statement moves the number on to 2; the refused one below leaves it there, so its
  // number can be used again.
  EXPECT_EQ(run.next_statement, 2);
  EXPECT_EQ(run.error_flag, 0);
  EXPECT_EQ(h.screen().row_text(5).substr(0, 10), "OLD SCREEN");

  st.field_stmt(6) = "COMPUTE #9";
  EXPECT_EQ(compile_compute(h, 6, run), 17);
  EXPECT_EQ(run.next_statement, 2);
  EXPECT_EQ(run.error_flag, 1);
  EXPECT_EQ(run.messages_shown, 1);
  const std::string text = h.screen().as_text();
  EXPECT_EQ(text.find("OLD SCREEN"), std::string::npos);
  // one key is awaited after the message; the pause text is not shown
  EXPECT_EQ(h.screen().row_text(22).substr(1, 40), "17-INVALID FIELD # /LENGTH/FORMAT #9    ");
  EXPECT_EQ(h.screen().row_text(23).substr(1, 15), "IN FIELD FIELD6");
  const std::string example = "EXAMPLE:   # field no. + costant   SUCH AS   #6 + 10 ";
  EXPECT_EQ(h.screen().row_text(24).substr(1, example.size()), example);

  // the next message finds the screen full: a pause, then a clean screen
  st.field_stmt(6) = "COMPUTE (#1";
  EXPECT_EQ(compile_compute(h, 6, run), 13);
  EXPECT_EQ(run.messages_shown, 2);
  // The second message starts at row 22 like the first, since nothing is left below row 24 to
  // continue on.
  EXPECT_NE(h.screen().row_text(22).find("13-PARENTHESIS INEQUALITY"), std::string::npos);
  EXPECT_EQ(h.screen().row_text(23).substr(1, 15), "IN FIELD FIELD6");
}

}  // namespace
}  // namespace zel
