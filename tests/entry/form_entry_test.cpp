// The walk over the fields of one record: keys that move between fields,
// values that must be typed, carried values and templates, the update
// pattern, and the values that ASSIGN and COMPUTE statements give.

#include <gtest/gtest.h>

#include <fstream>

#include "entry/assigned_value.h"
#include "entry_fixture.h"
#include "shared/eval/compute_compiler.h"
#include "shared/screen/field_examination.h"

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

// A field left as it was shown keeps its stored value as it stands: an
// update that changes CITY does not rewrite NOTE in capitals.
TEST(FormWalk, AnUntouchedFieldKeepsItsStoredValueOnUpdate) {
  EntryFixture fx({{"NAME: ", 6, 1, ""}, {"CITY: ", 5, 7, ""}, {"NOTE: ", 10, 0, ""}});
  fx.run("A" + typed("DELTA", 6) + typed("PARIS", 5) + typed("x", 10) + "{F1}E");
  ASSERT_EQ(fx.data(), "DELTA PARISX         ");
  {
    // A value stored in small letters (by another program, or long ago).
    std::fstream data(fx.t.home().path() / "B" / "CUST.DAT", std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(11);
    data << "anna klein";
  }
  struct Case {
    const char* what;
    std::string keys;
    std::string record;
  };
  for (const Case& c : {Case{"nothing typed", "{ENTER}{ENTER}{ENTER}", "DELTA PARISanna klein"},
                        Case{"End on an untouched field", "{ENTER}{ENTER}{END}", "DELTA PARISanna klein"},
                        Case{"another field changed", "{ENTER}rome {ENTER}", "DELTA ROME anna klein"}}) {
    fx.run("FDE{ENTER}U" + c.keys + "E", 114);
    EXPECT_EQ(fx.data(), c.record) << c.what;
    EXPECT_EQ(fx.st().upd_value(3).find_first_not_of('_'), std::string::npos) << c.what;
  }
}

// What the form shows when a record is stored is what is stored: End keeps
// the carried value the area offers and a value typed before it; Down keeps
// the carried value too.
TEST(FormWalk, EndAndDownStoreTheCarriedOrTypedValueTheFormShows) {
  struct Case {
    const char* what;
    std::string keys;
    std::string second;
  };
  const Case cases[] = {
      {"End on the carried field", "ALPHA{ENTER}5{ENTER}{END}", "ALPHA 5  TX"},
      {"End before the carried field", "ALPHA{ENTER}{END}", "ALPHA    TX"},
      {"End after typing", "ALPHA{ENTER}7{END}", "ALPHA 7  TX"},
      {"End on a changed carried value", "ALPHA{ENTER}{ENTER}C{END}", "ALPHA    CX"},
      {"Down on the carried field", "ALPHA{ENTER}5{ENTER}{DOWN}", "ALPHA 5  TX"},
      {"Up from the next field and Down keep the accepted value", "ALPHA{ENTER}5{ENTER}{UP}{DOWN}{END}", "ALPHA 5  TX"},
      {"a value End cannot take is entered again", "ALPHA{ENTER}7X{END}{F5}7{END}", "ALPHA 7  TX"},
  };
  for (const Case& c : cases) {
    EntryFixture fx({{"NAME: ", 6, 1, ""}, {"QTY: ", 3, 0, "$D"}, {"STATE: ", 2, 0, ""}});
    fx.st().field_attr(attr::kCarry, 3) = 1;
    fx.run("A" + typed("DELTA", 6) + typed("12", 3) + "TX" + c.keys + "{F1}E");
    EXPECT_EQ(fx.data(), "DELTA 12 TX" + c.second) << c.what;
  }
  // A template the area offers is a pattern: End leaves the field empty.
  EntryFixture fx({{"NAME: ", 6, 1, ""}, {"CODE: ", 5, 0, ""}, {"QTY: ", 3, 0, "$D"}});
  fx.st().field_stmt(2) = "**-**";
  fx.run("ADELTA{ENTER}{END}{SNAP}ALPHA{ENTER}12-34{END}{F1}E");
  EXPECT_EQ(fx.data(), "DELTA         "
                       "ALPHA 12-34   ");
  ASSERT_EQ(fx.snaps.size(), 1u);
  EXPECT_NE(fx.snaps[0].find("CODE: __-__"), std::string::npos) << "the template is offered again\n" << fx.snaps[0];
}

// A two-digit year typed into a 10-character date field is kept with its
// century (52..99 are 19xx, 00..51 20xx); the area shows what is kept.
TEST(FormWalk, ATwoDigitYearInALongDateFieldGetsItsCentury) {
  EntryFixture fx({{"NAME: ", 6, 1, ""}, {"SINCE: ", 10, 0, "%N$L%N$L'N"}, {"QTY: ", 1, 0, "$D"}});
  fx.st().field_stmt(2) = "MM/DD/YY";  // no template: the area starts empty
  derive_statement_kinds(fx.st());
  ASSERT_EQ(fx.st().field_attr(attr::kStmtKind, 2), stmt_kind::kDate);
  fx.run("A" + typed("DELTA", 6) + "06/15/55{ENTER}{SNAP}1" + typed("ALPHA", 6) + "02/29/00{ENTER}2" +
         typed("BRAVO", 6) + "06/15/51{ENTER}3" + typed("CHARLY", 6) + "12/01/1899" + "4" + typed("ECHO", 6) +
         "02/30/55{ENTER}{F1}E");
  EXPECT_EQ(fx.data(), "DELTA 06/15/19551"
                       "ALPHA 02/29/20002"
                       "BRAVO 06/15/20513"
                       "CHARLY12/01/18994");
  ASSERT_EQ(fx.snaps.size(), 1u);
  EXPECT_NE(fx.snaps[0].find("SINCE: 06/15/1955"), std::string::npos) << fx.snaps[0];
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
      // a result rounded to a whole number keeps its zeros
      {120.3, 4, false, "120 "},           {-120.3, 4, false, "-120"},
      {999999999.9, 10, false, "1000000000"}, {1999.7, 5, false, "2000 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(computed_number_text(c.value, c.len, c.integer), c.text) << c.value << " in " << c.len;
  EXPECT_EQ(plain_decimal("-1.25D+03"), "-1250");
  EXPECT_EQ(computed_date_text("03/02/1984", 8), "03/02/84");
  EXPECT_EQ(computed_date_text("03/02/1984", 10), "03/02/1984");
}

}  // namespace
}  // namespace zel
