// The screen list viewer: the main menu at every full page and at the end
// of the list, scrolling back and forth, searching forward and backward
// with the matches highlighted (accented capitals through the case table),
// End turning capture off, a full disk, and SCREEN.PRT gone after the copy.

#include <cerrno>

#include "platform/file_faults.h"
#include "print/screen_viewer.h"
#include "print_fixture.h"
#include "test_host.h"

namespace zel {
namespace {

using namespace orders;

ReportSetup screen_by_status() {
  ReportSetup setup;
  setup.dest = 1;
  setup.fields = {kOrderNo, kCustomer, kItem, kQuantity, kAmount, kStatus};
  setup.sort = {kStatus, kOrderNo};
  setup.breaks = {{kStatus, 1, 1, 0}};
  setup.more = [](CommonState& st) { st.field_attr(17, kAmount) = 1; };
  return setup;
}

const std::string kMainMenu = "S-SEARCH    L-SCROLL    \xE2\x97\x84\xE2\x94\x80\xE2\x94\x98-CONTINUE   End Key-ABORT SEARCH/SCROLL";

std::string row(const Screen& s, int r) { return to_utf8(s.row_text(r)); }

TEST_F(PrintSession, ViewerScrollsPagesAndSearchesWhatWasShown) {
  const std::string keys =
      "{SNAP}"                  // 0: page 1 full
      "L{SNAP}B{SNAP}E"         // 1: scroll menu; 2: B on page 1 changes nothing
      "{ENTER}{ENTER}"          // pages 2 and 3
      "{SNAP}"                  // 3: the end of the list
      "LB{SNAP}BBB{SNAP}F{SNAP}E"  // 4: page 3; 5: page 1; 6: page 2
      "SCusto{ENTER}{SNAP}"     // 7: the first match (the heading of page 1)
      "F{SNAP}"                 // 8: the next match beyond the lines shown
      "B{SNAP}E"                // 9: back to the first
      "Srecords{ENTER}{SNAP}E"  // 10: small letters find capitals
      "Szzz{ENTER}{SNAP}x"      // 11: not found
      "{SNAP}{ENTER}";          // 12: the main menu again; the report ends
  run(screen_by_status(), keys);
  ASSERT_EQ(snaps.size(), 13u) << (snaps.empty() ? "" : snaps.back().as_text());
  // The page and the menu on the title row.
  EXPECT_EQ(row(snaps[0], 1).substr(0, 10).size(), 10u);
  EXPECT_TRUE(has(row(snaps[0], 2), "ORDER  CUSTO ITEM"));
  EXPECT_TRUE(has(row(snaps[0], 25), "ENTER=>   " + kMainMenu)) << row(snaps[0], 25);
  EXPECT_TRUE(has(row(snaps[1], 25), "F-FORWARD    B-BACKWARD    E-END SCROLL"));
  EXPECT_EQ(snaps[2].as_text(), snaps[1].as_text());
  const std::string last = snaps[3].as_text();
  EXPECT_TRUE(has(last, "GRAND TOTAL:")) << last;
  EXPECT_TRUE(has(last, "TOTAL=>STATUS (O/S/C) S")) << last;
  EXPECT_TRUE(has(row(snaps[3], 24), "40 RECORDS PROCESSED"));
  // Scrolling back: page 3, then page 1 (a further B is ignored), then 2.
  EXPECT_NE(snaps[4].as_text(), last);
  EXPECT_TRUE(has(snaps[5].as_text(), "500104")) << snaps[5].as_text();  // the first record
  EXPECT_FALSE(has(snaps[6].as_text(), "500104"));
  // Search: the first line holding the text at the top, the match bright.
  const Screen& m = snaps[7];
  ASSERT_TRUE(has(row(m, 1), "ORDER  CUSTO")) << m.as_text();
  const int col = static_cast<int>(row(m, 1).find("CUSTO")) + 1;
  EXPECT_EQ(m.at(1, col).colour.fg, 15);
  EXPECT_EQ(m.at(1, col + 4).colour.fg, 15);
  EXPECT_EQ(m.at(1, col + 5).colour.fg, 7);
  EXPECT_EQ(m.at(1, 1).colour.fg, 7);
  EXPECT_TRUE(has(row(m, 3), "500104")) << m.as_text();
  EXPECT_TRUE(has(row(m, 25), "F-FORWARD    B-BACKWARD    E-END SEARCH"));
  EXPECT_TRUE(has(row(snaps[8], 1), "ORDER  CUSTO"));
  EXPECT_FALSE(has(row(snaps[8], 3), "500104")) << snaps[8].as_text();
  EXPECT_EQ(snaps[9].as_text(), m.as_text());
  EXPECT_TRUE(has(row(snaps[10], 1), "RECORDS PROCESSED")) << snaps[10].as_text();
  EXPECT_TRUE(has(row(snaps[11], 25), "ZZZ - NOT FOUND")) << row(snaps[11], 25);
  EXPECT_TRUE(has(row(snaps[12], 25), kMainMenu));
  EXPECT_TRUE(has(row(snaps[12], 24), "40 RECORDS PROCESSED"));
  EXPECT_EQ(landed.program, "ZELASK");
  EXPECT_FALSE(fs::exists(home() / "C" / "SCREEN.PRT"));
}

TEST_F(PrintSession, EndStopsCapturingAndTheListPausesPlainly) {
  // F4 first: the help page of the viewer, then the page and its menu again.
  run(screen_by_status(), "{F4}{SNAP}{F3}{SNAP}{END}{SNAP}{ENTER}{SNAP}{ENTER}");
  ASSERT_EQ(snaps.size(), 4u);
  EXPECT_TRUE(has(snaps[0].as_text(), "THE LIST ON THE SCREEN")) << snaps[0].as_text();
  EXPECT_TRUE(has(row(snaps[1], 25), kMainMenu));
  EXPECT_TRUE(has(snaps[1].as_text(), "500104"));
  EXPECT_TRUE(has(row(snaps[2], 25), "PRESS ANY KEY TO PROCEED")) << row(snaps[2], 25);
  EXPECT_TRUE(has(row(snaps[3], 24), "40 RECORDS PROCESSED"));
  EXPECT_TRUE(has(row(snaps[3], 25), "PRESS ANY KEY TO PROCEED"));
  EXPECT_FALSE(fs::exists(home() / "C" / "SCREEN.PRT"));
}

TEST_F(PrintSession, FullDiskEndsScrollingAndTheReportGoesOn) {
  // Every write after the sort finds the disk full: the first is the
  // capture of the screen list into SCREEN.PRT.
  struct DiskFull : FileFaults {
    int before(FileOp op) override { return op == FileOp::write ? ENOSPC : 0; }
  };
  static DiskFull full;
  ReportSetup setup = screen_by_status();
  setup.machine = [](Host& h) { h.files().set_faults(&full); };
  run(setup, "{SNAP}{ENTER}{SNAP}{ENTER}{ENTER}{ENTER}{ENTER}");
  ASSERT_GE(snaps.size(), 2u);
  EXPECT_TRUE(has(row(snaps[0], 25), "DISKETTE C: IS FULL, SCROLLING ABORTED")) << row(snaps[0], 25);
  EXPECT_TRUE(has(row(snaps[1], 25), "PRESS ANY KEY TO PROCEED"));
  EXPECT_FALSE(fs::exists(home() / "C" / "SCREEN.PRT"));
  EXPECT_EQ(landed.program, "ZELASK");
}

TEST_F(PrintSession, F1InTheViewerEndsTheCopyAndTheNextCopyStarts) {
  ReportSetup setup = screen_by_status();
  setup.copies = 2;
  // Copy 1 ends at its first page; copy 2 runs to its end.
  run(setup, "{F1}{SNAP}{ENTER}{ENTER}{SNAP}{F2}");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(has(row(snaps[0], 25), kMainMenu));
  EXPECT_TRUE(has(snaps[0].as_text(), "500104"));  // copy 2 from its first page
  EXPECT_TRUE(has(row(snaps[1], 24), "40 RECORDS PROCESSED"));
}

// The viewer alone: what is typed and what is stored go through the same
// case table, so accented capitals are found too; an underscore is a blank.
TEST(ScreenViewer, SearchFindsAccentedLettersThroughTheCaseTable) {
  TestHost t;
  t.state().xlat_from = "abcdefghijklmnopqrstuvwxyz\x81\x82";  // u and e with accents
  t.state().xlat_to = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x9A\x90";
  std::vector<Screen> snaps;
  t.keys("Sm\xC3\xBCller{ENTER}{SNAP}E" "Sb_c{ENTER}{SNAP}E" "{F2}", [&](const Screen& s) { snaps.push_back(s); });
  ScreenViewer v(t.host());
  v.open();
  ASSERT_TRUE(v.on());
  v.capture(3, "CUSTOMER M\x9ALLER AND m\x81ller");
  v.capture(5, "A B C");
  EXPECT_EQ(v.page_full(), 6);  // F2 ends the report
  ASSERT_EQ(snaps.size(), 2u);
  const Screen& s = snaps[0];
  EXPECT_EQ(s.row_text(1).substr(0, 20), std::string("CUSTOMER M\x9ALLER AND "));
  EXPECT_EQ(s.at(1, 10).colour.fg, 15);
  EXPECT_EQ(s.at(1, 25).colour.fg, 15);  // the small letters of the stored line too
  EXPECT_EQ(s.at(1, 9).colour.fg, 7);
  EXPECT_EQ(snaps[1].row_text(1).substr(0, 5), "A B C");
  EXPECT_EQ(snaps[1].at(1, 3).colour.fg, 15);
  v.close();
  EXPECT_FALSE(fs::exists(t.home().path() / "C" / "SCREEN.PRT"));
}

}  // namespace
}  // namespace zel
