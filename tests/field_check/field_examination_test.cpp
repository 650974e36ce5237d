/*
 * Exercises examine_field, which verifies the statement of a field and records what it finds.
 * Value lists and date formats are checked against the mask, ASSIGN is broken into positions in
 * stmt_desc, and computing and lookup statements go to callbacks in FieldExamination. That struct
 * is carried from field to field and keeps the error flag and whether the frame is drawn, so the
 * message tests depend on the order of their calls.
 */
#include <gtest/gtest.h>

#include "shared/screen/field_examination.h"
#include "shared/screen/layout_check.h"
#include "view_fixture.h"

namespace zel {
namespace {

using testing::ViewFixture;

// Strips trailing blanks only, so a message that begins in the wrong column still fails the
// comparison.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct ListCase {
  int len;
  const char* mask;
  const char* stmt;
  bool sound;
  const char* rewritten = nullptr;  // the value list afterwards, when it changes
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.stmt; }

class ValueListTable : public ::testing::TestWithParam<ListCase> {};

// The statement is compared after a refusal too, because a short number is padded even then:
// "050-1" becomes "050-  1" and is refused as a range from 50 down to 1.
TEST_P(ValueListTable, VerifiesAndRewrites) {
  const ListCase& c = GetParam();
  ViewFixture v;
  const int f = v.add(3, 5, c.len, "X: ", c.mask, c.stmt);
  FieldExamination exam;
  EXPECT_EQ(examine_field(v.host(), f, exam), c.sound) << c.stmt;
  EXPECT_EQ(exam.error, c.sound ? 0 : 1);
  EXPECT_EQ(v.st().field_stmt(f), c.rewritten ? c.rewritten : c.stmt);
}

// A value takes the full width of the field, so a short number at the end is padded on the left:
// "001-50" on three positions becomes "001- 50". Date ranges are ordered by year before month:
// 12/01/83 to 01/31/84 is sound although the months run backwards, and 01/31/84 to 12/01/83 is
// not. A trailing separator, as in "ABC/", is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueListTable,
    ::testing::Values(ListCase{3, "$A%N", "A01/B02-B09", true},
                      ListCase{3, "$A%N", "A01/B09-B02", false},
                      ListCase{3, "$I", "001-50", true, "001- 50"},
                      ListCase{3, "$I", "050-1", false, "050-  1"},
                      ListCase{3, "$I", "5", true, "  5"},
                      ListCase{3, "$I", "100/7", true, "100/  7"},
                      ListCase{2, "$I", "1/5/10", false},  // only the last value may be short
                      ListCase{3, "&A", "AB", false},      // a short text value
                      ListCase{3, "&A", "ABC+DEF", false},
                      ListCase{3, "&A", "ABC/", true},
                      ListCase{3, "&A", "AB1/CDE", false},
                      ListCase{3, "&N", "1*3", true},
                      ListCase{3, "&A", "A B", true},
                      ListCase{3, "&B", "A-1", false},    // "-" is not a B character
                      ListCase{3, "", "a-1/&&&", true},  // without a mask only the layout counts
                      ListCase{1, "$A", "M/F", true},
                      ListCase{17, "$R", "12345678901234567", false},  // too long for a number
                      ListCase{8, "%N$L%N$L%N", "MM/DD/YY", true},     // a date field's format
                      ListCase{10, "%N$L%N$L'N", "MM-DD-YYYY", true},
                      ListCase{8, "%N$L%N$L%N", "01/01/84-12/31/84", true},
                      ListCase{8, "%N$L%N$L%N", "12/01/83-01/31/84", true},  // across a year end
                      ListCase{8, "%N$L%N$L%N", "01/31/84-12/01/83", false},
                      ListCase{8, "%N$L%N$L%N", "01/01/84-12/3A/84", false}));

// desc holds the first and last position of the value, counted from 1 in the statement, then the
// action, then the same two positions for the ELSE value. The action is 1 for ON-ADD, 2 for
// ON-UPDATE and 3 without a condition. "ASSIGN ABC" gives 8, 10, 3, 0, 0.
struct AssignCase {
  int len;
  const char* mask;
  const char* stmt;
  bool sound;
  int desc[5];  // (1,1) (2,1) (3,1) (1,2) (2,2)
};

void PrintTo(const AssignCase& c, std::ostream* os) { *os << c.stmt; }

class AssignTable : public ::testing::TestWithParam<AssignCase> {};

TEST_P(AssignTable, FillsTheDescriptor) {
  const AssignCase& c = GetParam();
  ViewFixture v;
  const int f = v.add(3, 5, c.len, "X: ", c.mask, c.stmt);
  FieldExamination exam;
  EXPECT_EQ(examine_field(v.host(), f, exam), c.sound) << c.stmt;
  // The descriptor is not compared after a refusal, so those rows leave desc empty.
  if (!c.sound) return;
  const auto& d = v.st().stmt_desc;
  EXPECT_EQ((std::vector<int>{d(1, 1, f), d(2, 1, f), d(3, 1, f), d(1, 2, f), d(2, 2, f)}),
            (std::vector<int>(c.desc, c.desc + 5)))
      << c.stmt;
}

// A first position of -1 marks something other than plain text: with an end it is a date format,
// as in -1, 16 for 'MM/DD/YY', and with 0 it is SKIP. Quotes are left out of the positions but
// blanks inside them count, so ' C' is 27 to 28. ELSE as the very last word is accepted with no
// value, while ELSE followed by blanks is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignTable,
    ::testing::Values(
        AssignCase{8, "", "ASSIGN 'MM/DD/YY' ON-ADD ELSE SKIP", true, {-1, 16, 1, -1, 0}},
        AssignCase{5, "", "ASSIGN ABC", true, {8, 10, 3, 0, 0}},
        AssignCase{5, "", "ASSIGN  ABC  ", true, {9, 11, 3, 0, 0}},
        AssignCase{3, "", "ASSIGN X ON-ADD", true, {8, 8, 1, 0, 0}},
        AssignCase{3, "", "ASSIGN X ON-UPDATE ELSE Y", true, {8, 8, 2, 25, 25}},
        AssignCase{5, "", "ASSIGN 'A B' ON-ADD ELSE ' C'", true, {9, 11, 1, 27, 28}},
        AssignCase{10, "", "ASSIGN MM-DD-YYYY ON-UPDATE ELSE MM/DD/YY", true, {-1, 17, 2, -1, 41}},
        AssignCase{3, "", "ASSIGN X ON-ADD UPDATE ELSE Y", true, {8, 8, 1, 29, 29}},
        AssignCase{3, "", "ASSIGN X ON-UPDATE ELSE", true, {8, 8, 2, 0, 0}},  // no ELSE value
        AssignCase{3, "&N", "ASSIGN 1 ON-ADD ELSE 2", true, {8, 8, 1, 22, 22}},
        AssignCase{3, "", "ASSIGN X ON-NEW", false, {}},
        AssignCase{3, "", "ASSIGN 'ABC ON-ADD", false, {}},
        AssignCase{3, "", "ASSIGN X ON-ADD ELSE   ", false, {}},
        AssignCase{3, "", "ASSIGN  ON-ADD", false, {}},
        AssignCase{3, "", "ASSIGN ON-ADD", false, {}},  // read as a value list
        AssignCase{3, "&N", "ASSIGN AB", false, {}},
        AssignCase{3, "&N", "ASSIGN 1 ON-ADD ELSE B", false, {}},
        AssignCase{10, "", "ASSIGN ABCDEFGHIJKL", false, {}}));

// The last argument turns on the comparison with the mask. With false, AB is parsed into the
// descriptor although the mask wants digits.
TEST(ParseAssign, CharacterCheckIsOptional) {
  ViewFixture v;
  const int f = v.add(3, 5, 3, "X: ", "&N", "ASSIGN AB");
  FieldExamination exam;
  EXPECT_TRUE(parse_assign(v.host(), f, exam, false));
  EXPECT_EQ(v.st().stmt_desc(3, 1, f), 3);
  EXPECT_FALSE(parse_assign(v.host(), f, exam, true));
}

// The first message clears the screen and the list begins at row 1. Message 09 takes one row and
// message 10 two, its example included. ABCDEFGHIJKL has 12 characters in a field of 10, hence BY
// 2. The sound third field does not reset error.
TEST(EditSpecMessages, AreListedDownAClearedScreen) {
  ViewFixture v;
  v.screen().print("OLD TEXT");
  const int a = v.add(3, 5, 10, "X: ", "", "ASSIGN ABCDEFGHIJKL");
  const int b = v.add(4, 5, 3, "Y: ", "", "ASSIGN X ON-NEW");
  const int c = v.add(5, 5, 3, "Z: ", "", "ASSIGN Y");
  FieldExamination exam;
  EXPECT_FALSE(examine_field(v.host(), a, exam));
  EXPECT_FALSE(examine_field(v.host(), b, exam));
  EXPECT_TRUE(examine_field(v.host(), c, exam));
  EXPECT_EQ(exam.error, 1);
  EXPECT_EQ(trimmed(v.screen().row_text(1)), "09-STRING LENGTH EXCEEDS LENGTH OF FIELD # 1  BY 2");
  EXPECT_EQ(trimmed(v.screen().row_text(2)), "10-ASSIGNMENT OF FIELD # 2  IS INCORRECT");
  EXPECT_EQ(trimmed(v.screen().row_text(3)), "EXAPMLE:  ASSIGN  abc  ON-ADD/UPDATE  ELSE  xyz/SKIP");
  EXPECT_EQ(v.screen().as_text().find("OLD TEXT"), std::string::npos);
}

// With bottom_row at 4 the first three messages fill rows 1 to 3. The fourth starts a fresh screen
// and lands on row 1 with nothing below it.
TEST(EditSpecMessages, ANewPageBeginsAtTheBottomRow) {
  ViewFixture v;
  v.st().bottom_row = 4;
  FieldExamination exam;
  for (int i = 0; i < 4; ++i) examine_field(v.host(), v.add(3, 5, 1, "", "", "ASSIGN XY"), exam);
  EXPECT_EQ(trimmed(v.screen().row_text(1)), "09-STRING LENGTH EXCEEDS LENGTH OF FIELD # 4  BY 1");
  EXPECT_EQ(trimmed(v.screen().row_text(2)), "");
}

TEST(EditSpecMessages, Message96DrawsTheFrameOnce) {
  ViewFixture v;
  FieldExamination exam;
  const int a = v.add(3, 5, 3, "X: ", "&A", "A01");
  const int b = v.add(4, 5, 3, "Y: ", "&A", "ABC+DEF");
  examine_field(v.host(), a, exam);
  EXPECT_TRUE(exam.frame_drawn);
  EXPECT_EQ(v.text(1, 1, 3), "+--");
  // Put on the screen between the two calls, this text would be lost if the second message 96
  // cleared the screen or drew the frame again.
  v.screen().put(2, 3, "KEEP", Colour{});
  examine_field(v.host(), b, exam);
  EXPECT_EQ(v.text(2, 3, 4), "KEEP") << "a later message leaves the screen standing";
  EXPECT_EQ(trimmed(v.text(22, 3, 76)), "96-EDIT SPECS. OF FIELD 2  ARE INCORRECT/INCOMPATIBLE WITH FORMAT");
}

// Message 96 stands on row 22, so the listed message that follows moves to rows 23 and 24 instead
// of writing over it.
TEST(EditSpecMessages, AListedMessageAfterMessage96StartsOnARowOfItsOwn) {
  ViewFixture v;
  FieldExamination exam;
  examine_field(v.host(), v.add(3, 5, 1, "X: ", "", "ASSIGN XY"), exam);
  examine_field(v.host(), v.add(4, 5, 3, "Y: ", "&A", "ABC+DEF"), exam);
  examine_field(v.host(), v.add(5, 5, 3, "Z: ", "", "ASSIGN X ON-NEW"), exam);
  EXPECT_EQ(trimmed(v.text(22, 3, 76)), "96-EDIT SPECS. OF FIELD 2  ARE INCORRECT/INCOMPATIBLE WITH FORMAT");
  EXPECT_EQ(trimmed(v.screen().row_text(23)), "10-ASSIGNMENT OF FIELD # 3  IS INCORRECT");
  EXPECT_EQ(trimmed(v.screen().row_text(24)), "EXAPMLE:  ASSIGN  abc  ON-ADD/UPDATE  ELSE  xyz/SKIP");
}

// With state_code 20 the list does not clear the screen: the same two lines go to rows 22 and 23
// from column 3.
TEST(EditSpecMessages, OutsideViewOpeningTheyStandInTheMessageArea) {
  ViewFixture v;
  v.st().state_code = 20;
  v.screen().put(2, 3, "KEEP", Colour{});
  FieldExamination exam;
  examine_field(v.host(), v.add(3, 5, 3, "X: ", "", "ASSIGN X ON-NEW"), exam);
  EXPECT_EQ(v.text(2, 3, 4), "KEEP");
  EXPECT_EQ(trimmed(v.text(22, 3, 76)), "10-ASSIGNMENT OF FIELD # 1  IS INCORRECT");
  EXPECT_EQ(trimmed(v.text(23, 3, 76)), "EXAPMLE:  ASSIGN  abc  ON-ADD/UPDATE  ELSE  xyz/SKIP");
}

TEST(ExamineField, DispatchesStatementsToTheirReaders) {
  ViewFixture v;
  const int compute = v.add(3, 5, 5, "", "$I", "COMPUTE #1+#2");
  const int date = v.add(4, 5, 8, "", "%N$L%N$L%N", "COMPUTE-DATE '01/01/84'+#1");
  const int tally = v.add(5, 5, 5, "", "$I", "TALLY 1");
  const int lookup = v.add(6, 5, 5, "", "", "LOOKUP CUSTNO IN-FILE CUST");
  std::vector<int> compiled, looked_up;
  FieldExamination exam;
  // COMPUTE, COMPUTE-DATE and TALLY share this callback. It fails for the tally field alone, to
  // show that a false result makes examine_field fail and sets error to 1.
  exam.compile_compute = [&](Host&, int f) {
    compiled.push_back(f);
    return f != tally;
  };
  exam.read_lookup = [&](Host&, int f) {
    looked_up.push_back(f);
    return true;
  };
  EXPECT_TRUE(examine_field(v.host(), compute, exam));
  EXPECT_TRUE(examine_field(v.host(), date, exam));
  EXPECT_EQ(exam.error, 0);
  EXPECT_FALSE(examine_field(v.host(), tally, exam));
  EXPECT_EQ(exam.error, 1);
  EXPECT_TRUE(examine_field(v.host(), lookup, exam));
  EXPECT_EQ(compiled, (std::vector<int>{compute, date, tally}));
  EXPECT_EQ(looked_up, (std::vector<int>{lookup}));
}

// The label and the alternate field hold statements that are refused in other tests, so a true
// result here shows that they were not examined.
TEST(ExamineField, ClearsTheDescriptorAndSkipsWhatHasNothingToExamine) {
  ViewFixture v;
  const int label = v.add(3, 5, 0, "TITLE", "", "ABC+DEF");
  const int empty = v.add(4, 5, 3, "X: ", "&A", "");
  const int alternate = v.add(5, 5, 3, "Y: ", "&N", "ASSIGN AB");
  // Stale values: if they outlived the examination, an empty statement would still carry the marks
  // of an ASSIGN.
  v.st().stmt_desc(3, 1, empty) = 3;
  v.st().stmt_desc(1, 2, empty) = -1;
  FieldExamination exam;
  EXPECT_TRUE(examine_field(v.host(), label, exam));
  EXPECT_TRUE(examine_field(v.host(), empty, exam));
  EXPECT_EQ(v.st().stmt_desc(3, 1, empty), 0);
  EXPECT_EQ(v.st().stmt_desc(1, 2, empty), 0);
  v.st().screen_kind = 1;  // an alternate screen leaves statements to its binding
  EXPECT_TRUE(examine_field(v.host(), alternate, exam));
  EXPECT_EQ(v.st().stmt_desc(3, 1, alternate), 0);
  EXPECT_EQ(exam.error, 0);
}

TEST(ExamineField, ServesTheLayoutCheck) {
  ViewFixture v;
  v.add(3, 5, 3, "X: ", "&A", "ABC/DEF");
  v.add(4, 5, 3, "Y: ", "", "ASSIGN Q ON-ADD");
  FieldExamination exam;
  // check_layout passes only the host and a field number, so the lambda supplies exam by
  // reference, and its error can be read after the check.
  const auto examine = [&exam](Host& h, int f) { return examine_field(h, f, exam); };
  EXPECT_TRUE(check_layout(v.host(), examine));
  EXPECT_EQ(v.st().stmt_desc(3, 1, 2), 1);
  v.add(5, 5, 3, "Z: ", "&A", "ABC-AAA");
  EXPECT_FALSE(check_layout(v.host(), examine));
  EXPECT_EQ(exam.error, 1);
}

}  // namespace
}  // namespace zel
