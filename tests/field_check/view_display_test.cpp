/*
 * Exercises the routines that draw a view and the one that classifies its fields. The drawing
 * tests set up fields and state, draw an empty form, a stored record or an ask form, then read
 * rows back from the screen as text. What appears depends on state_code, screen_kind and the
 * adding flag, so the tests change these between drawings.
 */
#include <gtest/gtest.h>

#include "shared/screen/view_display.h"
#include "view_fixture.h"

namespace zel {
namespace {

using testing::ViewFixture;

// A small view: a heading, a key, a carried field, a template field and a
// field of the master screen only.
struct FormView : ViewFixture {
  int heading, key, city, code, secret;
  // field_attr(12) marks city as carried, with its value waiting in field_note, and a
  // field_attr(7) of 3 keeps secret to the master screen.
  FormView() {
    heading = add(2, 3, 0, "CUSTOMERS   ");
    key = add(4, 3, 5, "NO: ", "(N");
    city = add(5, 3, 6, "CITY: ", ")A");
    code = add(6, 3, 3, "CODE: ", "&B", "A*C");
    secret = add(7, 3, 4, "PIN: ");
    st().field_attr(12, city) = 1;
    st().field_note(city) = "BERLIN";
    st().field_attr(7, secret) = 3;
  }
};

TEST(DrawEmptyForm, ShowsLabelsAndEmptyAreas) {
  FormView v;
  draw_empty_form(v.host(), false);
  EXPECT_EQ(v.text(1, 1, 3), "+--") << "the frame is drawn";
  EXPECT_EQ(v.text(2, 3, 12), "CUSTOMERS   ");
  EXPECT_EQ(v.text(4, 3, 10), "NO: _____ ");
  EXPECT_EQ(v.text(5, 3, 13), "CITY: ______ ") << "no carried value when not adding";
  EXPECT_EQ(v.text(6, 3, 10), "CODE: ___ ");
  EXPECT_EQ(v.text(7, 3, 9), "PIN: ____");
  EXPECT_EQ(v.st().field_note(v.city), "") << "field_note is emptied";
}

// The statement A*C serves as a template: its * becomes an input position, which gives A_C on the
// screen and in field_note.
TEST(DrawEmptyForm, OffersCarriedValuesAndTemplatesWhenAdding) {
  FormView v;
  v.st().screen_kind = 1;
  draw_empty_form(v.host(), true);
  EXPECT_EQ(v.text(5, 3, 13), "CITY: BERLIN ");
  EXPECT_EQ(v.text(6, 3, 10), "CODE: A_C ");
  EXPECT_EQ(v.st().field_note(v.code), "A_C");
  EXPECT_EQ(v.text(7, 3, 9), "         ") << "an alternate screen hides master-only fields";
}

// A filled statement descriptor suppresses the template. A state_code of 6 suppresses the carried
// value as well.
TEST(DrawEmptyForm, NoTemplateForStatementsOrOutsideEntryMode) {
  FormView v;
  v.st().stmt_desc(3, 1, v.code) = 3;  // an ASSIGN
  draw_empty_form(v.host(), true);
  EXPECT_EQ(v.text(6, 3, 10), "CODE: ___ ");
  FormView w;
  w.st().state_code = 6;
  draw_empty_form(w.host(), true);
  EXPECT_EQ(w.text(6, 3, 10), "CODE: ___ ");
  EXPECT_EQ(w.text(5, 3, 13), "CITY: ______ ");
}

TEST(DisplayRecord, ShowsValuesWithTrailingBlanksAsInputPositions) {
  FormView v;
  v.st().field_value(v.key) = "12";
  v.st().field_value(v.city) = "ROME";
  v.st().field_value(v.code) = "ABC";
  v.st().field_attr(5, v.secret) = -1;
  v.st().field_value(v.secret) = "9999";
  display_record(v.host());
  EXPECT_EQ(v.text(2, 3, 12), "CUSTOMERS   ") << "a label's own blanks stay blanks";
  EXPECT_EQ(v.text(4, 3, 10), "NO: 12___ ");
  EXPECT_EQ(v.text(5, 3, 13), "CITY: ROME__ ");
  EXPECT_EQ(v.text(6, 3, 10), "CODE: ABC ");
  EXPECT_EQ(v.text(7, 3, 9), "         ") << "a field that is not stored is not drawn";

  // The second drawing goes over the first, so the underscores of "12___" must be overwritten with
  // blanks.
  v.st().state_code = 6;
  display_record(v.host());
  EXPECT_EQ(v.text(4, 3, 10), "NO: 12    ") << "outside entry mode blanks stay blanks";
}

// Mode 6 drops the colon of "NAME:" along with the underscores of the input area.
TEST(DrawAskForm, ModeSixShowsLabelsOnlyWithoutTopBorder) {
  ViewFixture v;
  v.add(3, 5, 4, "NAME:", "'A");
  v.add(4, 5, 2, "AGE", "$I");
  v.st().state_code = 6;
  draw_ask_form(v.host());
  EXPECT_EQ(v.text(1, 1, 3), "   ");
  EXPECT_EQ(v.text(3, 5, 10), "NAME      ");
  EXPECT_EQ(v.text(4, 5, 6), "AGE   ");
  EXPECT_EQ(v.st().frame_style, 0) << "the configured frame style is kept";

  v.st().state_code = 0;
  draw_ask_form(v.host());
  EXPECT_EQ(v.text(1, 1, 3), "+--");
  EXPECT_EQ(v.text(3, 5, 9), "NAME:____");
}

// COMPUTE-DATE on a date mask gives 12, not the 11 of a date format, and COMPUTE on a numeric mask
// gives 2, not the 4 that the mask earns alone. The ten rows use up the fixture's max_fields of
// 10.
TEST(DeriveStatementKinds, FirstRuleDecides) {
  struct K {
    int len;
    const char* mask;
    const char* stmt;
    int kind;
  };
  ViewFixture v;
  const K cases[] = {
      {8, "%N$L%N$L%N", "COMPUTE-DATE '01/01/84'+#2", 12},
      {8, "%N$L%N$L%N", "MM/DD/YY", 11},
      {10, "%N$L%N$L'N", "MM/DD/YYYY", 11},
      {8, "%N$L%N$L%N", "MM/DD", 0},    // the date format is missing
      {8, "%A$L%N$L%N", "MM/DD/YY", 0},  // not a date mask
      {5, "$I", "TALLY 1", 1},
      {5, "$I", "COMPUTE #1+#2", 2},
      {5, "$I", "", 4},
      {5, "%N", "", 0},  // N is not a numeric class
      {5, "$I$A", "", 0},
  };
  for (const K& k : cases) v.add(3, 5, k.len, "", k.mask, k.stmt);
  derive_statement_kinds(v.st());
  for (int f = 1; f <= v.st().field_count; ++f)
    EXPECT_EQ(v.st().field_attr(17, f), cases[f - 1].kind) << "field " << f << " " << cases[f - 1].stmt;
}

}  // namespace
}  // namespace zel
