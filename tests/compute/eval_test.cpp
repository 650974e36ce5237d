/*
 * Checks what evaluate_compute returns for a stored statement: a number or a date text, and an
 * error mark. The first two tests write the statement tables by hand, so they exercise the
 * evaluator without the compiler; the later ones compile a statement text first and then evaluate
 * it. Most of those go through check, which builds a fresh view, fills fields 1 to 4, lets the
 * case alter the state, and only then compiles and evaluates. The last test keeps several compiled
 * statements in one state and reuses them while the field values change.
 */
#include "shared/eval/compute_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "compute_fixture.h"
#include "shared/state/common_state.h"
#include "shared/state/dates.h"

namespace zel {
namespace {

// A fixed day keeps the MM/DD/YY cases repeatable, and the last day of 1999 makes adding one day
// cross into 2000.
const Date kToday{12, 31, 1999};

// Stores statement 1 by hand as one set: literal a, operator, literal b.
void store_binary(CommonState& st, const std::string& a, int op, const std::string& b) {
  // Both literals share one text and are found by a start counted from 1 and a length. For "7" and
  // "2.5" the text is "72.5", with references (1, 1) and (2, 3).
  st.compute_text(1) = a + b;
  st.compute_ref(1, 1, 1) = 1;
  st.compute_ref(2, 1, 1) = static_cast<std::int16_t>(a.size());
  st.compute_ref(1, 2, 1) = static_cast<std::int16_t>(a.size() + 1);
  st.compute_ref(2, 2, 1) = static_cast<std::int16_t>(b.size());
  // Three codes make up the set: operand, operator, operand. A positive operand code is a
  // literal's number, while the operator code is its place in compute_ops, so 3 is *.
  st.compute_count(1, 1) = 3;
  st.compute_code(1, 1, 1) = 1;
  st.compute_code(2, 1, 1) = static_cast<std::int16_t>(op);
  st.compute_code(3, 1, 1) = 2;
}

TEST(ComputeEval, TheSevenOperators) {
  struct Case { const char* a; int op; const char* b; double result; };
  // Operator 6 gives the larger operand and 7 the smaller. Dividing by zero gives 0 without an
  // error, and so does a divisor of .0000001, which lies below the view's num_tolerance of 1e-6;
  // .01 divides normally.
  const Case cases[] = {
      {"7", 1, "2", 9},      {"7", 2, "2", 5},     {"7", 3, "2.5", 17.5},    {"7", 4, "2", 3.5},
      {"2", 5, "10", 1024},  {"3", 6, "5", 5},     {"3", 6, "1", 3},         {"3", 7, "5", 3},
      {"3", 7, "-5", -5},    {"7", 4, "0", 0},     {"7", 4, ".0000001", 0},  {"7", 4, ".01", 700},
  };
  for (const Case& c : cases) {
    CommonState st;
    fill_compute_view(st);
    store_binary(st, c.a, c.op, c.b);
    const ComputeValue v = evaluate_compute(st, 1, 6, kToday);
    EXPECT_DOUBLE_EQ(v.value, c.result) << c.a << " " << c.op << " " << c.b;
    EXPECT_FALSE(v.error) << c.a << " " << c.op << " " << c.b;
    EXPECT_FALSE(v.is_date);
  }
}

TEST(ComputeEval, InnerSetsAreReadyForTheOuterOnes) {
  // (3 + 4) * 2 stored as set 1 = -2, *, 3 and set 2 = 1, +, 2
  CommonState st;
  fill_compute_view(st);
  st.compute_text(1) = "342";
  for (int d = 1; d <= 3; ++d) {
    st.compute_ref(1, d, 1) = static_cast<std::int16_t>(d);
    st.compute_ref(2, d, 1) = 1;
  }
  st.compute_count(1, 1) = 3;
  // A negative operand code names a set, so -2 stands for the result of set 2. That set gives 3 +
  // 4 = 7, and literal 3 is "2", which makes 14.
  st.compute_code(1, 1, 1) = -2;
  st.compute_code(2, 1, 1) = 3;
  st.compute_code(3, 1, 1) = 3;
  st.compute_count(2, 1) = 3;
  st.compute_code(1, 2, 1) = 1;
  st.compute_code(2, 2, 1) = 1;
  st.compute_code(3, 2, 1) = 2;
  EXPECT_DOUBLE_EQ(evaluate_compute(st, 1, 6, kToday).value, 14);
  // a set may only name a set inside it, which is evaluated first
  st.compute_code(1, 2, 1) = -1;
  EXPECT_TRUE(evaluate_compute(st, 1, 6, kToday).error);
}

struct Outcome {
  const char* stmt;
  int field;
  const char* text;  // expected result text ("" for a number)
  double value;      // expected number (days for dates are not checked)
  bool error;
};

// The setup runs after the default values and before compiling, so a case can replace a value, a
// field length or the state code.
void check(const Outcome& c, const std::function<void(CommonState&)>& setup = {}) {
  CommonState st;
  fill_compute_view(st);
  st.field_value(1) = "  10";
  st.field_value(2) = "0";
  st.field_value(3) = "4";
  st.field_value(4) = "02/01/84";
  if (setup) setup(st);
  // A failed assertion here leaves only this function, so the caller's loop still goes on to its
  // next case.
  ASSERT_EQ(compile_as(st, c.stmt, c.field).number, 0) << c.stmt;
  const ComputeValue v = evaluate_compute(st, 1, c.field, kToday);
  EXPECT_EQ(v.text, c.text) << c.stmt;
  EXPECT_EQ(v.error, c.error) << c.stmt;
  if (!v.is_date) {
    EXPECT_DOUBLE_EQ(v.value, c.value) << c.stmt;
  }
}

TEST(ComputeEval, NumbersAndDates) {
  // A date result takes the separator of the date literal. A zero month gives January 1, dropping
  // the day as well (00/15/88 becomes 01/01/1988), and a zero day gives the first of the month.
  // The 36160 days are 99 years of 365 days plus 25 leap days, 1952 to 2048.
  const Outcome cases[] = {
      {"COMPUTE (3+4)*2", 6, "", 14, false},
      {"COMPUTE 3+4*2", 6, "", 14, false},  // left to right within a set
      {"COMPUTE #1/#2", 6, "", 0, false},   // field 2 holds 0
      {"COMPUTE #1+-#3", 6, "", 6, false},
      {"COMPUTE (-#1)*#3", 6, "", -40, false},
      {"COMPUTE #1*(-5)", 6, "", -50, false},
      {"COMPUTE 2^10", 6, "", 1024, false},
      {"COMPUTE-DATE '02/01/84'+30", 7, "03/02/1984", 0, false},
      {"COMPUTE-DATE '02-01-84'+30", 7, "03-02-1984", 0, false},
      {"COMPUTE-DATE 30+'02/01/84'", 7, "03/02/1984", 0, false},
      {"COMPUTE-DATE '03/01/1900'-1", 7, "02/28/1900", 0, false},
      {"COMPUTE-DATE '03/01/2000'-1", 7, "02/29/2000", 0, false},
      {"COMPUTE-DATE 'MM/DD/YY'+1", 7, "01/01/2000", 0, false},
      {"COMPUTE-DATE 'MM-DD-YYYY'-#3", 7, "12-27-1999", 0, false},
      {"COMPUTE-DATE '00/15/88'+0", 7, "01/01/1988", 0, false},
      {"COMPUTE-DATE '03/00/88'+0", 7, "03/01/1988", 0, false},
      {"COMPUTE-DATE #4+30", 7, "03/02/1984", 0, false},     // a date field
      {"COMPUTE '03/01/88'-'02/01/88'", 6, "", 29, false},
      {"COMPUTE '01/01/51'-'01/01/52'", 6, "", 36160, false},  // 2051 and 1952
      {"COMPUTE #4-'01/01/84'", 6, "", 31, false},
      {"COMPUTE ('03/01/88'-'02/01/88')*2", 6, "", 58, false},
      {"COMPUTE-DATE '12/31/2200'-1", 7, "12/30/2200", 0, false},
  };
  for (const Outcome& c : cases) {
    check(c);
  }
}

TEST(ComputeEval, UnusableResults) {
  // Dates must lie in 1800 to 2200, and a date may only have days added or subtracted, or another
  // date subtracted from it. A number in a date field is starred but keeps its value, here 11; a
  // power without a finite value gives 0 and no stars.
  const Outcome cases[] = {
      {"COMPUTE-DATE '02/29/85'+1", 7, "**/**/****", 0, true},  // not a leap year
      {"COMPUTE-DATE '04/31/88'+1", 7, "**/**/****", 0, true},
      {"COMPUTE '02/29/1900'-'02/01/1900'", 6, "", 0, true},
      {"COMPUTE-DATE '01/01/1799'+1", 7, "**/**/****", 0, true},
      {"COMPUTE-DATE '12/31/2200'+1", 7, "**/**/****", 0, true},
      {"COMPUTE-DATE '01/01/1800'-1", 7, "**/**/****", 0, true},
      {"COMPUTE-DATE '02/01/84'*2", 7, "**/**/****", 0, true},  // no other operation with a date
      {"COMPUTE-DATE 2-'02/01/84'", 7, "**/**/****", 0, true},
      {"COMPUTE-DATE '02/01/84'+'02/01/84'", 7, "**/**/****", 0, true},
      {"COMPUTE-DATE #1+1", 7, "**/**/****", 11, true},          // not a date
      {"COMPUTE '02/01/84'+1", 6, "**/**/****", 0, true},         // a date in a number field
      {"COMPUTE #2^(-1)", 6, "", 0, true},                        // no finite value
  };
  for (const Outcome& c : cases) check(c);
}

// An impossible date is starred in either mode, but state code 2 drops its error mark. A plain
// number in a date field stays marked even then.
TEST(ComputeEval, DateErrorsAreMarkedOnlyInEditorModeZero) {
  check({"COMPUTE-DATE '02/29/85'+1", 7, "**/**/****", 0, false}, [](CommonState& st) { st.state_code = 2; });
  check({"COMPUTE-DATE #1+1", 7, "**/**/****", 11, true}, [](CommonState& st) { st.state_code = 2; });
}

// The field is widened to 10, so an eight-character date carries two trailing blanks. It must
// still be taken as a date with its century, although read_date_text refuses such text.
TEST(ComputeEval, ATwoDigitYearInALongDateField) {
  check({"COMPUTE-DATE #4+30", 7, "03/02/1984", 0, false}, [](CommonState& st) {
    st.field_attr(3, 4) = 10;
    st.field_value(4) = "02/01/84  ";
  });
  check({"COMPUTE '01/01/1952'-#4", 6, "", -36160, false}, [](CommonState& st) {
    st.field_attr(3, 4) = 10;
    st.field_value(4) = "01/01/51  ";  // 2051
  });
}

TEST(ComputeEval, DateFieldsThatAreNoDays) {
  // The values are a day past the month's end, a month 13, an empty field and a letter in the
  // year; each must end in stars and an error, not in a guessed day.
  for (const char* value : {"02/30/84", "13/01/84", "        ", "02/01/8X"})
    check({"COMPUTE-DATE #4+1", 7, "**/**/****", 0, true}, [&](CommonState& st) { st.field_value(4) = value; });
}

TEST(ComputeEval, ReportTotalsReplaceFieldValues) {
  CommonState st;
  fill_compute_view(st);
  st.field_value(1) = "1";
  st.field_value(2) = "2";
  ASSERT_EQ(compile_as(st, "COMPUTE #1*(#2+10)").number, 0);
  EXPECT_DOUBLE_EQ(evaluate_compute(st, 1, 6, kToday).value, 12);
  // The callback receives the field number and its result replaces the stored value, while
  // literals stay as they are: 100 * (200 + 10) = 21000, against 1 * (2 + 10) = 12 from the
  // fields.
  const ComputeValue v = evaluate_compute(st, 1, 6, kToday, [](int f) { return f * 100.0; });
  EXPECT_DOUBLE_EQ(v.value, 100 * (200 + 10));
}

// Several statements compiled side by side and evaluated over rows of field
// values; the expected values are computed here in the same order of
// operations (left to right inside parentheses).
TEST(ComputeEval, CompileThenEvaluateRoundTrip) {
  struct Statement {
    const char* text;
    std::function<double(double, double, double)> expected;
  };
  // The expected functions repeat the rule that division by zero gives 0. Row {10, 10, 0} needs it
  // for #3, and row {-3, 3, 3} for #3+#1.
  const Statement statements[] = {
      {"COMPUTE #1*(#2+10)", [](double a, double b, double) { return a * (b + 10); }},
      {"COMPUTE (#1-#2)/#3", [](double a, double b, double c) { return c == 0 ? 0 : (a - b) / c; }},
      {"COMPUTE #1>#2<#3", [](double a, double b, double c) { return std::min(std::max(a, b), c); }},
      {"COMPUTE #1^2+#2*#3-5", [](double a, double b, double c) { return (a * a + b) * c - 5; }},
      {"COMPUTE ((#1+1)*(#2-1))/(#3+#1)",
       [](double a, double b, double c) { return c + a == 0 ? 0 : ((a + 1) * (b - 1)) / (c + a); }},
      {"TALLY (-#1)*#2+.5", [](double a, double b, double) { return -a * b + .5; }},
      {"COMPUTE #3-(#1-(#2-(#3-1)))", [](double a, double b, double c) { return c - (a - (b - (c - 1))); }},
  };
  const double rows[][3] = {{1, 2, 3}, {-4.5, 0, 2}, {10, 10, 0}, {0.25, -8, 100}, {-3, 3, 3}};

  CommonState st;
  fill_compute_view(st);
  int c = 1;
  // Each compile overwrites the text of field 6 but stores its result under its own number.
  // Afterwards c is one past the last statement, which is why the loop below stops before it.
  for (const Statement& s : statements) ASSERT_EQ(compile_as(st, s.text, 6, c++).number, 0) << s.text;
  for (const auto& row : rows) {
    for (int f = 1; f <= 3; ++f) st.field_value(f) = std::to_string(row[f - 1]);
    for (int n = 1; n < c; ++n) {
      const ComputeValue v = evaluate_compute(st, n, 6, kToday);
      const double want = statements[n - 1].expected(row[0], row[1], row[2]);
      // The allowance grows with the expected value, and the added 1 keeps it above zero when that
      // value is 0.
      EXPECT_NEAR(v.value, want, 1e-9 * (1 + std::fabs(want))) << statements[n - 1].text << " row " << row[0];
      EXPECT_FALSE(v.error);
    }
  }
}

}  // namespace
}  // namespace zel
