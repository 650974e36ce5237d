// The multi-record update menu: deletion with and without a query, the
// report on the chosen records, and leaving.

#include "ask_fixture.h"

namespace zel {
namespace {

bool has(const Screen& s, const std::string& text) { return s.as_text().find(text) != std::string::npos; }

TEST_F(AskSession, DeletionWithoutAQueryIsRefused) {
  // Refused, back at the menu; leaving after a run mode of 4 or more is a
  // plain return with the files closed.
  ASSERT_EQ(test_host().host().files().open_random(3, "C:DATA.DAT", 10), FileError::none);
  run(0, 7, "{SNAP}D{SNAP}x{SNAP}E");
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_TRUE(has(snaps[0], "U-UPDATE"));
  EXPECT_TRUE(has(snaps[1], "38-NOTE: MULTI_RECORD DELETE CANNOT BE DONE WITHOUT QUERY"));
  EXPECT_TRUE(has(snaps[1], ", PRESS ANY KEY TO PROCEED"));
  EXPECT_TRUE(has(snaps[2], "D-DELETE"));
  EXPECT_EQ(landed.program, "ZELHUB");
  EXPECT_EQ(landed.state_code, 0);
  EXPECT_EQ(landed.return_code, 7);
  EXPECT_FALSE(test_host().host().files().is_open(3));
}

TEST_F(AskSession, ConfirmedDeletionGoesToDataEntry) {
  state().query = "#1=A";
  run(4, 7, "D{SNAP}Y");
  EXPECT_TRUE(has(snaps[0], "38-NOTE: MULTI_RECORD DELETE REQUESTED, ARE YOU SURE ? (Y/N)"));
  EXPECT_EQ(landed.program, "ZELENTRY");
  EXPECT_EQ(landed.run_mode, 5);
  EXPECT_EQ(landed.state_code, 4);
  EXPECT_EQ(landed.return_code, 7);
  // On an alternate screen only the fields it may write are taken.
  EXPECT_EQ(state().field_selected(1), 1);
  EXPECT_EQ(state().field_selected(2), 0);
  EXPECT_EQ(state().field_selected(5), 1);
}

TEST_F(AskSession, LeavingTheMultiUpdateMenu) {
  const struct {
    const char* keys;
    int state_code;
  } cases[] = {
      {"{F2}", 103},        // F2 leaves like F3
      {"E", 103},
      {"U{END}E", 103},     // End before any value: back at the menu
      {"DN{F3}", 0},        // a deletion asked for, then declined
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    state().query = "#1=A";
    state().run_mode = 0;
    run(0, 7, c.keys);
    EXPECT_EQ(landed.program, "ZELHUB");
    EXPECT_EQ(landed.state_code, c.state_code);
    EXPECT_EQ(landed.return_code, 7);
    EXPECT_TRUE(keys_used_up());
  }
}

// The report on the chosen records runs in the report menus, whose last
// item (in the options menu and in the output menu) leads back to the
// multi-record update menu.
TEST_F(AskSession, ReportFromTheMultiUpdateMenuComesBack) {
  for (const char* keys : {"R{SNAP}B{SNAP}E", "RO{SNAP}B{SNAP}E"}) {
    SCOPED_TRACE(keys);
    snaps.clear();
    run(0, 7, keys);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_TRUE(has(snaps[0], "B-BACK"));
    EXPECT_FALSE(has(snaps[0], "E-END"));
    EXPECT_TRUE(has(snaps[1], "U-UPDATE"));
    EXPECT_EQ(state().multi_flag, 0);
    EXPECT_EQ(landed.program, "ZELHUB");
    EXPECT_EQ(landed.return_code, 7);
  }
}

TEST_F(AskSession, ReportFromTheMultiUpdateMenuGoesToZelorder) {
  run(0, 7, "ROV");
  EXPECT_EQ(landed.program, "ZELORDER");
  EXPECT_EQ(landed.return_code, 2);
  EXPECT_EQ(landed.run_mode, 1);
  EXPECT_EQ(state().multi_flag, 1);
}

}  // namespace
}  // namespace zel
