// The values of a multi-record update typed on the view's screen: bypass,
// "*" and "!", the refusals, End and Up, the values kept after a declined
// confirmation, and the computed field that is always bypassed.

#include "ask_fixture.h"

namespace zel {
namespace {

bool has(const Screen& s, const std::string& text) { return s.as_text().find(text) != std::string::npos; }

class UpdateValues : public AskSession {
 protected:
  UpdateValues() {
    CommonState& st = state();
    st.field_attr(6, 2) = 2;   // CITY (8) may be written too
    st.field_attr(11, 1) = 1;  // NAME (10) is indexed
    st.field_stmt(5).clear();  // TOTAL (7) is a plain number
    st.field_mask(5) = "%I";
  }
  std::string value(int f) { return state().upd_value(f); }
};

TEST_F(UpdateValues, PatternsAsTheyAreKeptForTheRun) {
  const struct {
    const char* keys;  // after U, before the confirmation
    const char* name;
    const char* city;
    const char* total;
  } cases[] = {
      {"AB**EF{ENTER}{ENTER}{ENTER}", "AB**EF    ", "        ", "       "},
      // "!" in the indexed NAME is refused and typed again; in CITY it erases.
      {"!{ENTER}XY{ENTER}!{ENTER}{ENTER}", "XY        ", "!!!!!!!!", "       "},
      {"{ENTER}A!B{ENTER}{ENTER}", "          ", "!!!!!!!!", "       "},
      // "*" in a number is refused; "*" in text keeps the character.
      {"{ENTER}{ENTER}1*{ENTER}12{ENTER}", "          ", "        ", "12     "},
      // A value as long as the area ends it; the next key goes to CITY.
      {"ABCDEFGHIJKL{ENTER}{ENTER}", "ABCDEFGHIJ", "KL      ", "       "},
      // End bypasses every field not reached.
      {"AB{ENTER}{END}", "AB        ", "        ", "       "},
      // Up from CITY back to NAME, which shows AB and is typed over.
      {"AB{ENTER}{UP}CD{ENTER}X{ENTER}{ENTER}", "CD        ", "X       ", "       "},
      // End on NAME after CITY was typed keeps CITY.
      {"AB{ENTER}X{ENTER}{UP}{UP}{END}", "AB        ", "X       ", "       "},
      {"{ENTER}{ENTER}{ENTER}", "          ", "        ", "       "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    for (int f = 1; f <= 5; ++f) state().upd_value(f) = "old";
    state().run_mode = 0;
    snaps.clear();
    run(0, 7, std::string("U") + c.keys + "{SNAP}Y");
    EXPECT_EQ(value(1), c.name);
    EXPECT_EQ(value(2), c.city);
    EXPECT_EQ(value(5), c.total);
    EXPECT_EQ(landed.program, "ZELENTRY");
    EXPECT_EQ(landed.run_mode, 4);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_TRUE(has(snaps[0], "38-NOTE: MULTI_RECORD UPDATE REQUESTED, ARE YOU SURE ? (Y/N)"));
    EXPECT_TRUE(keys_used_up());
  }
}

TEST_F(UpdateValues, TheNotesAndARefusedValueStayOnTheScreen) {
  run(0, 7, "U{SNAP}!{ENTER}{SNAP}{F3}");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(row(snaps[0], 22).substr(1, 45), " NOTE: TO BYPASS A DATA FIELD, LEAVE IT EMPTY");
  EXPECT_TRUE(has(snaps[0], "       TO BYPASS A CHARACTER POSITION IN A DATA FIELD, ENTER  *"));
  EXPECT_TRUE(has(snaps[0], "       TO ERASE A DATA FIELD, ENTER EXCLAMATION POINT  (!)"));
  EXPECT_TRUE(has(snaps[1], "NAME:!_________")) << snaps[1].as_text();
  EXPECT_EQ(snaps[1].at(3, 10).colour.fg, 31) << "the refused text blinks";
  EXPECT_EQ(landed.program, "ZELHUB");
}

TEST_F(UpdateValues, ADeclinedConfirmationKeepsTheValuesForTheNextEntry) {
  run(0, 7, "UAB{ENTER}{ENTER}{ENTER}N" "U{SNAP}{END}Y");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(has(snaps[0], "NAME:AB________")) << snaps[0].as_text();
  EXPECT_EQ(value(1), "AB        ");
  EXPECT_EQ(value(2), "        ");
  EXPECT_EQ(landed.program, "ZELENTRY");
}

TEST_F(UpdateValues, AComputedFieldIsPassedOverAndBypassed) {
  state().field_mask(5).clear();
  state().field_stmt(5) = "COMPUTE #4*2";
  state().stmt_desc(3, 1, 5) = 1001;
  state().upd_value(5) = "9999999";
  // Two fields take values; the third Enter would be one key too many.
  run(0, 7, "UA{ENTER}B{ENTER}Y");
  EXPECT_EQ(value(5), "       ");
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_TRUE(keys_used_up());
}

TEST_F(UpdateValues, FunctionKeysEndTheEntry) {
  const struct {
    const char* keys;
    const char* program;
    int run_mode;
  } cases[] = {
      {"UA{ENTER}{F3}", "ZELHUB", 0},
      {"UA{ENTER}{F2}", "ZELHUB", 0},
      {"UA{ENTER}{F1}E", "ZELHUB", 0},  // F1: back to the menu, whose E leaves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    state().run_mode = 0;
    run(0, 7, c.keys);
    EXPECT_EQ(landed.program, c.program);
    EXPECT_EQ(landed.run_mode, c.run_mode);
    EXPECT_TRUE(keys_used_up());
  }
}

}  // namespace
}  // namespace zel
