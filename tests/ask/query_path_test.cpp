// The query prompt reached from ZELASK's menus: back to the menu it came
// from, the key range derived on the way to ZELORDER, and leaving from the
// prompt.

#include "ask_fixture.h"

namespace zel {
namespace {

constexpr int kStatusRow = 21;

TEST_F(AskSession, EntryModeQueryThenBackToDataEntry) {
  run(0, 0, "Q{SNAP}#1=abc{ENTER}{SNAP}X");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].row_text(22).substr(1, 13), "ENTER QUERY=>");
  // Back in the options menu with the query active.
  EXPECT_NE(snaps[1].row_text(22).find("FIELD_NUMBER"), std::string::npos);
  EXPECT_EQ(snaps[1].row_text(kStatusRow).substr(1, 16), " QUERY IS ACTIVE");
  EXPECT_EQ(state().query, "#1=ABC");
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.state_code, 107);
  EXPECT_EQ(landed.ask_state, 0);
}

TEST_F(AskSession, ReportQueryGivesZelorderAKeyRange) {
  state().key_field = 1;
  state().field_attr(11, 1) = 1;  // field 1 is indexed
  state().key_op = 0;
  run(0, 2, "Q#1=ABC{ENTER}OV");
  EXPECT_EQ(landed.program, "ZELORDER");
  EXPECT_EQ(state().query, "#1=ABC");
  EXPECT_EQ(state().key_range_on, 1);
  EXPECT_EQ(state().key_op, 1);
  EXPECT_EQ(state().key_value, "ABC");
}

// F3 at the prompt leaves ZELASK as F3 in the menu does, and leaves no
// resume code behind for the next start.
TEST_F(AskSession, LeavingFromTheQueryPrompt) {
  const struct {
    int return_code;
    int state_code;
  } cases[] = {{0, 105}, {2, 103}, {7, 103}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.return_code);
    run(0, c.return_code, "Q{F3}");
    EXPECT_EQ(landed.program, "ZELHUB");
    EXPECT_EQ(landed.state_code, c.state_code);
    EXPECT_EQ(landed.return_code, 7);
    EXPECT_EQ(landed.ask_state, 0);
  }
}

}  // namespace
}  // namespace zel
