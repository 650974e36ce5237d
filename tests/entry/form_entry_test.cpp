// The walk over the fields of one record: keys that move between fields,
// values that must be typed, carried values and templates, the update
// pattern, and the values that ASSIGN and COMPUTE statements give.

#include <gtest/gtest.h>

#include "entry/assigned_value.h"
#include "entry_fixture.h"
#include "shared/compute_compiler.h"
#include "shared/field_examination.h"

namespace zel {
namespace {

TEST(FormWalk, KeysMoveBetweenFieldsAndAnIndexedFieldMustBeTyped) {
  struct Case {
    const char* what;
    std::string keys;
    std::string record;
  };
  const Case cases[] = {
      {"blanks in the key come back; blanks in QTY are an empty value",
       "   {ENTER}DELTA{ENTER}PARIS   {ENTER}", "DELTA PARIS   "},
      {"End on the first field of a new record enters it again", "{END}DELTA{ENTER}PARIS12{ENTER}",
       "DELTA PARIS12 "},
      {"End stops at the indexed field still empty, then ends the record", "DELTA{ENTER}{END}PARIS{END}",
       "DELTA PARIS   "},
      {"Up on the first field stays; Up from CITY goes back to NAME", "{UP}DE{ENTER}{UP}DELTA{ENTER}PARIS12{ENTER}",
       "DELTA PARIS12 "},
      {"Home goes back to the first field", "ALPHA{ENTER}ROME{ENTER}{HOME}DELTA{ENTER}PARIS12{ENTER}",
       "DELTA PARIS12 "},
      {"a value the mask refuses is entered again", "DELTA{ENTER}PARISX1{ENTER}{F5}12{ENTER}", "DELTA PARIS12 "},
  };
  for (const Case& c : cases) {
    EntryFixture fx;
    fx.run("A" + c.keys + "{F1}E");
    EXPECT_EQ(fx.data(), c.record) << c.what;
  }
}

TEST(FormWalk, AbandoningWithF1StoresNothing) {
  EntryFixture fx;
  const HandOverSeen h = fx.run("ADELTA{ENTER}PAR{F1}E");
  EXPECT_EQ(h.program, "ZELHUB");
  EXPECT_EQ(fx.data(), "");
  EXPECT_EQ(fx.st().next_id, 1);
}

TEST(FormWalk, CarriedValuesAndTemplatesAreOfferedForTheNextRecord) {
  EntryFixture fx({{"NAME: ", 6, 1, ""}, {"CITY: ", 5, 7, ""}, {"CODE: ", 5, 0, ""}});
  fx.st().field_attr(attr::kCarry, 2) = 1;
  fx.st().field_stmt(3) = "**-**";
  fx.run("ADELTA{ENTER}PARIS12-34{SNAP}ALPHA{ENTER}{ENTER}56{ENTER}{F1}E");
  ASSERT_EQ(fx.snaps.size(), 1u);
  EXPECT_NE(fx.snaps[0].find("CITY: PARIS"), std::string::npos) << fx.snaps[0];
  EXPECT_NE(fx.snaps[0].find("CODE: __-__"), std::string::npos);
  EXPECT_EQ(fx.data(), "DELTA PARIS12-34"
                       "ALPHA PARIS56-  ");
}

TEST(FormWalk, AnUpdateRecordsEachChangedCharacterAndAWholeNumberAsItIs) {
  EntryFixture fx;
  fx.run("A" + record_keys("DELTA", "PARIS", "12") + record_keys("BRAVO", "LYON", "45") + "{F1}E");
  // QTY 12 becomes 1: a whole-field numeric pattern is the whole value, so
  // that repeating it gives 1 and not a mix of the old digits.
  fx.run("FDE{ENTER}U{ENTER}ROME 1  FBR{ENTER}RE", 114);
  EXPECT_EQ(fx.st().upd_value(2), "ROME ");
  EXPECT_EQ(fx.st().upd_value(3), "1  ");
  EXPECT_EQ(fx.data(), "DELTA ROME 1  "
                       "BRAVO ROME 1  ");
}

TEST(FormWalk, UpdatingWalksOnlyTheSelectedFields) {
  EntryFixture fx;
  fx.run("A" + record_keys("DELTA", "PARIS", "12") + "{F1}E");
  fx.st().field_selected(2) = 0;
  fx.run("FDE{ENTER}U{ENTER}7  E", 114);
  EXPECT_EQ(fx.data(), "DELTA PARIS7  ");
}

TEST(AssignedValues, AddAndUpdateTakeTheirOwnValuesAndSkipKeepsTheStoredOne) {
  EntryFixture fx({{"NAME: ", 6, 1, ""}, {"CODE: ", 2, 0, ""}, {"TAG: ", 2, 0, ""}, {"DAY: ", 8, 0, ""}});
  CommonState& st = fx.st();
  st.field_stmt(2) = "ASSIGN 'AB' ON-ADD ELSE 'ZZ'";
  st.field_stmt(3) = "ASSIGN 'CD' ON-ADD ELSE SKIP";
  st.field_stmt(4) = "ASSIGN MM-DD-YY";
  for (int f = 2; f <= 4; ++f) {
    FieldExamination exam;
    ASSERT_TRUE(examine_field(fx.host(), f, exam)) << f;
  }
  const std::string today = fx.host().clock().today_text();
  const std::string day = today.substr(0, 6) + today.substr(8, 2);
  fx.run("ADELTA{ENTER}{F1}E");
  EXPECT_EQ(fx.data(), "DELTA AB" + std::string("CD") + day);
  fx.run("FDE{ENTER}U{ENTER}E", 114);
  EXPECT_EQ(fx.data(), "DELTA ZZ" + std::string("CD") + day);
}

TEST(ComputedValues, ResultsAreWrittenAsNumbersCutOrStarredToTheField) {
  EntryFixture fx({{"NAME: ", 6, 1, ""}, {"QTY: ", 3, 0, "$D"}, {"PRICE: ", 6, 0, "$D"}, {"TOTAL: ", 4, 0, "$D"}});
  CommonState& st = fx.st();
  st.field_stmt(4) = "COMPUTE #2*#3";
  ASSERT_EQ(compile_compute_statement(st, 4, 1).number, 0);
  derive_statement_kinds(st);
  fx.run("A" + typed("DELTA", 6) + typed("10", 3) + typed("1.5", 6) + typed("ALPHA", 6) + typed("999", 3) +
         typed("99", 6) + typed("BRAVO", 6) + typed("1", 3) + typed("12.345", 6) + "{F1}E");
  EXPECT_EQ(fx.data(), "DELTA 10 1.5   15  "
                       "ALPHA 99999    ****"
                       "BRAVO 1  12.34512.3");
}

TEST(ComputedText, FollowsThePrintedFormOfADouble) {
  struct Case {
    double value;
    int len;
    bool integer;
    std::string text;
  };
  const Case cases[] = {
      {1234.5, 4, false, "****"},   {12.345, 4, false, "12.3"},
      {15, 4, false, "15  "},       {0.5, 3, false, ".5 "},
      {-2.5, 4, false, "-2.5"},     {-123.45, 4, false, "-123"},
      {7.9, 3, true, "7  "},        {-7.9, 3, true, "-7 "},
      {12345, 4, false, "****"},    {1e20, 21, false, "100000000000000000000"},
      {1.5e-8, 10, false, ".000000015"},
      // more decimals than fit are rounded, not cut
      {12 * 47.37, 10, false, "568.44    "}, {12.36, 4, false, "12.4"},
      {99.96, 4, false, "100 "},           {9999.6, 4, false, "****"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(computed_number_text(c.value, c.len, c.integer), c.text) << c.value << " in " << c.len;
  EXPECT_EQ(plain_decimal("-1.25D+03"), "-1250");
  EXPECT_EQ(computed_date_text("03/02/1984", 8), "03/02/84");
  EXPECT_EQ(computed_date_text("03/02/1984", 10), "03/02/1984");
}

}  // namespace
}  // namespace zel
