/*
 * Exercises check_field, which accepts or refuses the text typed into one field and reports the
 * cleaned value, its length and a redo code. The tests build a ViewFixture, add a field at row 3,
 * set the state that matters, such as return_code, and pass the typed text with the place where
 * input begins. A table covers masks, value lists, dates and query mode. The single tests after it
 * look at colours, kept text, the must-fill attribute, special input and the lookup callback.
 */
#include <gtest/gtest.h>

#include "shared/screen/view_display.h"
#include "view_fixture.h"

namespace zel {
namespace {

using testing::ViewFixture;

// Masks: a count character (code - 35) and a class; "'A%N" is AAAANN.
constexpr const char* kDate8 = "%N$L%N$L%N";   // NNLNNLNN
constexpr const char* kDate10 = "%N$L%N$L'N";  // NNLNNLNNNN

// One row of the table. The typed text is exactly len characters long, with "_" for positions left
// unfilled, so "7_" is a 7 in a field of two. The query rows use return_code 6 and 7 as well as 2.
struct Case {
  const char* what;
  int len;
  const char* mask;
  const char* stmt;
  int return_code;  // 2: query mode
  const char* typed;
  bool accepted;
  const char* buffer = nullptr;  // the formatted value when accepted
  int length = -1;               // the accepted length
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what << " \"" << c.typed << "\""; }

class CheckFieldTable : public ::testing::TestWithParam<Case> {};

TEST_P(CheckFieldTable, AcceptsOrRejects) {
  const Case& c = GetParam();
  ViewFixture v;
  // The label "X: " takes columns 5 to 7, so input begins at column 8, the place passed to
  // check_field.
  const int f = v.add(3, 5, c.len, "X: ", c.mask, c.stmt);
  // Must follow add, because the kind kept in field_attr(17) is worked out from the fields already
  // present.
  derive_statement_kinds(v.st());
  v.st().return_code = static_cast<std::int16_t>(c.return_code);
  const CheckResult r = check_field(v.host(), f, c.typed, CheckInput{3, 8});
  EXPECT_EQ(r.redo == 0, c.accepted) << c.what << " typed \"" << c.typed << "\"";
  // A null buffer or a length of -1 leaves that value uncompared, for rows where only the verdict
  // matters.
  if (c.accepted && c.buffer) {
    EXPECT_EQ(r.buffer, c.buffer) << c.what;
  }
  if (c.accepted && c.length >= 0) {
    EXPECT_EQ(r.length, c.length) << c.what;
  }
}

// Numbers in a list are compared by value: "7_" lies within 01-12, though as text "7 " sorts after
// "12". Date ranges go by year first, so 06/15/00 lies between 01/01/99 and 12/31/01. A two-digit
// year also meets four-digit items: 85 falls within 1980 to 1989 and 95 does not. "N_" is refused
// for NY/NJ with return_code 0 but accepted with 2, when a prefix is enough. "ABC" on a field of
// five is shorter than one value, so it restricts nothing and QQQQQ passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckFieldTable,
    ::testing::Values(
        // Mask classes, position by position.
        Case{"AAAANN", 6, "'A%N", "", 0, "ABCD12", true, "ABCD12", 6},
        Case{"AAAANN", 6, "'A%N", "", 0, "ABC123", false},
        Case{"lower case passes A as capitals", 6, "'A%N", "", 0, "abcd12", true, "ABCD12", 6},
        Case{"B takes letters, digits, blanks", 3, "&B", "", 0, "A1_", true, "A1 ", 2},
        Case{"B refuses signs", 3, "&B", "", 0, "A-1", false},
        Case{"L takes anything", 3, "&L", "", 0, "#-!", true},
        Case{"unknown class takes nothing", 2, "%Q", "", 0, "AB", false},
        Case{"integer class refuses a point", 5, "$I", "", 0, "1.5__", false},
        // Numeric signs, points and inner blanks.
        Case{"inner blank becomes 0", 5, "$R", "", 0, "1 5__", true, "105  ", 3},
        Case{"two points", 5, "$R", "", 0, "1.2.3", false},
        Case{"two signs", 5, "$R", "", 0, "+-5__", false},
        Case{"one sign, one point", 5, "$R", "", 0, "-1.5_", true, "-1.5 ", 4},
        Case{"numeric keeps leading blanks", 4, "$I", "", 0, "  12", true, "  12", 4},
        Case{"text loses leading blanks", 4, "'A", "", 0, "  AB", true, "AB  ", 2},
        Case{"update marker on N", 3, "&N", "", 0, ">12", true, " 12", 3},
        Case{"update marker on A", 3, "&A", "", 0, ">AB", true, " AB", 3},
        // Lists of allowed values.
        Case{"M/F accepts M", 1, "$A", "M/F", 0, "M", true},
        Case{"M/F accepts F", 1, "$A", "M/F", 0, "F", true},
        Case{"M/F accepts m", 1, "$A", "M/F", 0, "m", true, "M", 1},
        Case{"M/F rejects X", 1, "$A", "M/F", 0, "X", false},
        Case{"01-12 accepts 7", 2, "$I", "01-12", 0, "7_", true, "7 ", 1},
        Case{"01-12 accepts 12", 2, "$I", "01-12", 0, "12", true},
        Case{"01-12 rejects 13", 2, "$I", "01-12", 0, "13", false},
        Case{"01-12 rejects 0", 2, "$I", "01-12", 0, "00", false},
        Case{"text range inside", 3, "$A%N", "A01/B02-B09", 0, "B05", true},
        Case{"text range above", 3, "$A%N", "A01/B02-B09", 0, "B10", false},
        Case{"alternative", 3, "$A%N", "A01/B02-B09", 0, "A01", true},
        Case{"not an alternative", 3, "$A%N", "A01/B02-B09", 0, "A02", false},
        Case{"* in an item takes any character", 3, "&A", "A*C", 0, "ABC", true},
        Case{"* in an item, other character differs", 3, "&A", "A*C", 0, "ABD", false},
        Case{"a partly typed value is not an item", 2, "%A", "NY/NJ", 0, "N_", false},
        Case{"a statement is not a list", 3, "&A", "ASSIGN X ON-UPDATE", 0, "ABC", true},
        Case{"a text too short to be a list", 5, "(A", "ABC", 0, "QQQQQ", true},
        // Dates.
        Case{"29 February of a leap year", 8, kDate8, "MM/DD/YY", 0, "02/29/84", true},
        Case{"29 February otherwise", 8, kDate8, "MM/DD/YY", 0, "02/29/85", false},
        Case{"month 13", 8, kDate8, "MM/DD/YY", 0, "13/01/84", false},
        Case{"31 April", 8, kDate8, "MM/DD/YY", 0, "04/31/84", false},
        Case{"day 0", 8, kDate8, "MM/DD/YY", 0, "04/00/84", false},
        Case{"a date too short", 8, kDate8, "MM/DD/YY", 0, "02/2____", false},
        Case{"1900 is no leap year", 10, kDate10, "MM/DD/YYYY", 0, "02/29/1900", false},
        Case{"2000 is a leap year", 10, kDate10, "MM/DD/YYYY", 0, "02/29/2000", true},
        Case{"date range across the century", 8, kDate8, "01/01/99-12/31/01", 0, "06/15/00", true},
        Case{"date range, before it", 8, kDate8, "01/01/99-12/31/01", 0, "06/15/98", false},
        Case{"date range, no such day", 8, kDate8, "01/01/99-12/31/01", 0, "02/30/00", false},
        Case{"a year of three digits", 10, kDate10, "MM/DD/YYYY", 0, "06/15/198_", false},
        Case{"two-digit year in a range of long dates", 10, kDate10, "01/01/1980-12/31/1989", 0, "06/15/85__", true},
        Case{"two-digit year outside long dates", 10, kDate10, "01/01/1980-12/31/1989", 0, "06/15/95__", false},
        Case{"two-digit year, a long single date", 10, kDate10, "07/04/1976/12/25/2000", 0, "12/25/00__", true},
        Case{"two-digit year, another century", 10, kDate10, "07/04/1976/12/25/2000", 0, "07/04/76__", true},
        Case{"two-digit year, no such item", 10, kDate10, "07/04/1976/12/25/2000", 0, "07/04/77__", false},
        Case{"a date field with an ASSIGN", 8, kDate8, "ASSIGN 'MM/DD/YY' ON-ADD ELSE SKIP", 0, "02/30/84", false},
        Case{"a day that exists, with an ASSIGN", 8, kDate8, "ASSIGN 'MM/DD/YY' ON-ADD ELSE SKIP", 0, "02/28/84", true},
        // Query mode: "*" passes, short values pass, lists take prefixes.
        Case{"query: * passes N", 5, "(N", "", 2, "1*3__", true},
        Case{"query: * passes a list", 1, "$A", "M/F", 2, "*", true},
        Case{"query: a prefix of an item", 2, "%A", "NY/NJ", 2, "N_", true},
        Case{"query: still refuses a class", 5, "(N", "", 6, "1A___", false},
        Case{"query: still checks a list", 1, "$A", "M/F", 7, "X", false}));

// field_attr(10) set to 1 demands that the whole field is filled. "ABC__" fills three of five
// positions, so it is refused with return_code 0 and accepted with 2.
TEST(CheckField, MustFillAppliesOutsideQueryModeOnly) {
  for (int rc : {0, 2}) {
    ViewFixture v;
    const int f = v.add(3, 5, 5, "X: ");
    v.st().field_attr(10, f) = 1;
    v.st().return_code = static_cast<std::int16_t>(rc);
    EXPECT_EQ(check_field(v.host(), f, "ABC__", CheckInput{3, 8}).redo == 0, rc == 2) << rc;
    EXPECT_EQ(check_field(v.host(), f, "ABCDE", CheckInput{3, 8}).redo, 0) << rc;
  }
}

// The mask stands for AAAANN, so in "ABC123" only the fourth character is wrong, a digit where a
// letter belongs. It stands at column 8 + 3 = 11; the 2 and 3 after it fit N.
TEST(CheckField, OnlyTheWrongCharactersBlink) {
  ViewFixture v;
  const int f = v.add(3, 5, 6, "X: ", "'A%N");
  check_field(v.host(), f, "ABC123", CheckInput{3, 8});
  const Colour blink{31, 0};
  for (int col = 8; col < 14; ++col) EXPECT_EQ(v.screen().at(3, col).colour == blink, col == 11) << col;
  EXPECT_EQ(v.screen().at(3, 11).ch, '1');
}

// When a list refuses a value no single character is at fault, so the typed part blinks as a
// whole. "CC_" covers columns 8 to 10, and the unfilled position at 10 keeps another colour.
TEST(CheckField, AListRejectionBlinksTheTypedTextAndRestoresTheArea) {
  ViewFixture v;
  const int f = v.add(3, 5, 3, "X: ", "&A", "AAA/BBB");
  const CheckResult r = check_field(v.host(), f, "CC_", CheckInput{3, 8});
  EXPECT_EQ(r.buffer, "CC_");
  EXPECT_EQ(v.text(3, 8, 3), "CC_");
  EXPECT_EQ(v.screen().at(3, 8).colour, (Colour{31, 0}));
  EXPECT_EQ(v.screen().at(3, 9).colour, (Colour{31, 0}));
  EXPECT_NE(v.screen().at(3, 10).colour, (Colour{31, 0}));
}

// The last member of CheckInput tells adding from updating: a refusal gives 2 with true and 1 with
// false. With return_code 0 upd_value stays empty after a refusal; with 7 the refused "Q" is kept
// there.
TEST(CheckField, RedoTellsAddingFromUpdatingAndQueryKeepsTheRejectedText) {
  ViewFixture v;
  const int f = v.add(3, 5, 1, "X: ", "$A", "M/F");
  EXPECT_EQ(check_field(v.host(), f, "X", CheckInput{3, 8, key_code::kEnter, true}).redo, 2);
  EXPECT_EQ(check_field(v.host(), f, "X", CheckInput{3, 8, key_code::kEnter, false}).redo, 1);
  EXPECT_EQ(v.st().upd_value(f), "");
  v.st().return_code = 7;
  EXPECT_NE(check_field(v.host(), f, "Q", CheckInput{3, 8}).redo, 0);
  EXPECT_EQ(v.st().upd_value(f), "Q");
}

// "ABC" breaks both the mask of digits and the list "111", so its acceptance shows that F6
// bypasses both. A field left wholly unfilled passes with length 0, although the list holds no
// blank item.
TEST(CheckField, F6AndEmptyInputAreAcceptedUnchecked) {
  ViewFixture v;
  const int f = v.add(3, 5, 3, "X: ", "&N", "111");
  EXPECT_EQ(check_field(v.host(), f, "ABC", CheckInput{3, 8, key_code::kF6}).redo, 0);
  const CheckResult empty = check_field(v.host(), f, "___", CheckInput{3, 8});
  EXPECT_EQ(empty.redo, 0);
  EXPECT_EQ(empty.length, 0);
}

TEST(CheckField, LookupCheckRunsOnLookupFieldsOutsideQueryMode) {
  ViewFixture v;
  const int f = v.add(3, 5, 3, "X: ", "&A");
  // Marks a lookup field by hand, since its statement is empty and nothing here reads one into the
  // descriptor.
  v.st().stmt_desc(3, 2, f) = 5;
  CheckInput not_found{3, 8};
  // True lets the key through, so despite the variable's name this callback knows one key, ABC.
  not_found.lookup = [](Host&, int, std::string_view key) { return key == "ABC"; };
  EXPECT_EQ(check_field(v.host(), f, "ABC", not_found).redo, 0);
  EXPECT_NE(check_field(v.host(), f, "ABD", not_found).redo, 0);
  EXPECT_NE(check_field(v.host(), f, "AB1", not_found).redo, 0) << "a class error comes first";
  v.st().return_code = 2;
  EXPECT_EQ(check_field(v.host(), f, "ABD", not_found).redo, 0) << "query mode takes any key";
  EXPECT_EQ(check_field(v.host(), f, "ABD", CheckInput{3, 8}).redo, 0);
}

}  // namespace
}  // namespace zel
