// Data-entry sessions on a small view: records added, found, browsed,
// changed, copied and deleted through the entry menu, and the view's files
// checked byte by byte afterwards.

#include <gtest/gtest.h>

#include "entry_fixture.h"

namespace zel {
namespace {

const std::string kCrLf = "\r\n";

// The five records of the fixture, added in this (scrambled) key order.
const std::string kFiveRecords = "A" + record_keys("DELTA", "PARIS", "12") + record_keys("ALPHA", "ROME", "3") +
                                 record_keys("ECHO", "OSLO", "7") + record_keys("BRAVO", "LYON", "45") +
                                 record_keys("CHARLI", "BERN", "100") + "{F1}";

// One group of the control file's table: its first block, its number of entries, the next group in
// key order (0 at the end) and its highest key. Three numbers of five columns and a key of nine
// make 24 characters.
std::string group_entry(int first, int count, int next, const std::string& key) {
  // Right-aligns a number in five columns, so 12 becomes three blanks and "12". The blank count is
  // unsigned, so a value must not print longer than five characters.
  auto five = [](int v) {
    std::string s = std::to_string(v);
    return std::string(5 - s.size(), ' ') + s;
  };
  std::string k = key;
  // Pads a short key with blanks and cuts a long one, so an entry is 24 characters wide whatever
  // the key.
  k.resize(9, ' ');
  return five(first) + five(count) + five(next) + k;
}

// The numbers of the control file's first line in their stored order. In the tests here next is
// last + 1, the id the next added record gets.
std::string header(int key_len, int last, int groups, int capacity, int next, int count) {
  return int_print(key_len) + int_print(last) + int_print(groups) + int_print(capacity) + int_print(next) +
         int_print(count);
}

// GoogleTest builds a new Session for each test, so each starts with an empty view of its own and
// the tests can run in any order.
class Session : public ::testing::Test {
 protected:
  // Adds the five records and leaves ZELENTRY.
  void add_five() {
    // The final E matters: leaving the program brings the files on disk up to date before a test
    // reads them. A failing ASSERT here returns from add_five only, not from the test that called
    // it.
    const HandOverSeen h = fx.run(kFiveRecords + "E");
    ASSERT_EQ(h.program, "ZELHUB");
    ASSERT_EQ(h.state_code, 110);
  }
  EntryFixture fx;
};

// Four records fill group 1, since the capacity is 4, and the fifth forces the split into ALPHA,
// BRAVO and DELTA, ECHO. CHARLI sorts after BRAVO, the highest key of group 1, and so belongs to
// group 2.
TEST_F(Session, RecordsAddedInAnyOrderLandInKeyOrderAcrossASplitGroup) {
  add_five();
  // The data file is in id order, not key order: record n starts at (n - 1) * 14. The offsets in
  // the later tests rest on this.
  EXPECT_EQ(fx.data(), "DELTA PARIS12 "
                       "ALPHA ROME 3  "
                       "ECHO  OSLO 7  "
                       "BRAVO LYON 45 "
                       "CHARLIBERN 100");
  // Group 1 kept the lower half at the split; the new group 2 took the
  // next free blocks and the upper half, and CHARLI went in front of it.
  std::string line = group_entry(1, 2, 2, "BRAVO") + group_entry(3, 3, 0, "ECHO");
  // A line of the table has room for five groups of 24 characters, and the unused ones are blank.
  line.resize(120, ' ');
  EXPECT_EQ(fx.control(), header(6, 5, 2, 4, 6, 5) + kCrLf + line + kCrLf);
  // Each pair is an id and its index entry. The entry holds NAME and CITY, 11 characters; QTY is
  // not indexed and is missing from it.
  const std::vector<std::pair<int, std::string>> want = {
      {2, "ALPHA ROME "}, {4, "BRAVO LYON "}, {5, "CHARLIBERN "}, {1, "DELTA PARIS"}, {3, "ECHO  OSLO "}};
  EXPECT_EQ(fx.index_entries(), want);
  // A log line is the action, the id and the index entry. With a one-digit id that is 18 bytes
  // including the line end, which is where the 18 and 36 in the tests below come from.
  EXPECT_EQ(fx.log(), "AD 1 DELTA PARIS" + kCrLf + "AD 2 ALPHA ROME " + kCrLf + "AD 3 ECHO  OSLO " + kCrLf +
                          "AD 4 BRAVO LYON " + kCrLf + "AD 5 CHARLIBERN " + kCrLf);
}

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

TEST_F(Session, FindByPrefixThenNextRecordRunsThroughTheEndAndAroundAgain) {
  add_five();
  // CH is enough to find CHARLI, and each N then goes on in key order from the record found, not
  // from the start of the file.
  const HandOverSeen h = fx.run("FCH{ENTER}{SNAP}N{SNAP}N{SNAP}N{SNAP}N{SNAP}E", 114);
  EXPECT_EQ(h.program, "ZELHUB");
  ASSERT_EQ(fx.snaps.size(), 5u);
  EXPECT_TRUE(shows(fx.snaps[0], "NAME: CHARLI")) << fx.snaps[0];
  EXPECT_TRUE(shows(fx.snaps[0], "CITY: BERN_"));
  EXPECT_TRUE(shows(fx.snaps[1], "NAME: DELTA_"));
  EXPECT_TRUE(shows(fx.snaps[2], "NAME: ECHO__"));
  EXPECT_TRUE(shows(fx.snaps[3], "NAME: ______")) << "past the last record the form is empty";
  EXPECT_TRUE(shows(fx.snaps[4], "NAME: ALPHA_")) << "and the next walk starts at the first record";
  // The position already stands behind ALPHA, the first record, so another N would show BRAVO.
  EXPECT_EQ(fx.st().browse_pos, 2);
}

TEST_F(Session, ChangingTheKeyMovesTheEntryAndKeepsTheId) {
  add_five();
  // ZULU and two blanks fill the six characters of NAME, which ends that field without Enter. The
  // two Enters after it keep CITY and QTY.
  fx.run("FBRAVO{ENTER}UZULU  {ENTER}{ENTER}E", 114);
  // The id is still 4, so the record is rewritten in its old place at 3 * 14; only the index entry
  // moves.
  EXPECT_EQ(fx.data().substr(3 * 14, 14), "ZULU  LYON 45 ");
  const std::vector<std::pair<int, std::string>> want = {
      {2, "ALPHA ROME "}, {5, "CHARLIBERN "}, {1, "DELTA PARIS"}, {3, "ECHO  OSLO "}, {4, "ZULU  LYON "}};
  EXPECT_EQ(fx.index_entries(), want);
  // Group 1 loses BRAVO and its highest key drops to ALPHA. Group 2 goes from three entries to
  // four, which just fits its capacity, so there is no further split.
  std::string line = group_entry(1, 1, 2, "ALPHA") + group_entry(3, 4, 0, "ZULU");
  line.resize(120, ' ');
  EXPECT_EQ(fx.control(), header(6, 5, 2, 4, 6, 5) + kCrLf + line + kCrLf);
  const std::string log = fx.log();
  // An update logs two lines, the entry before and the entry after, both under the same id.
  EXPECT_EQ(log.substr(log.size() - 36), "UP 4 BRAVO LYON " + kCrLf + "UP 4 ZULU  LYON " + kCrLf);
}

TEST_F(Session, RepeatUpdatePutsThePreviousChangesOnTheShownRecord) {
  add_five();
  const std::size_t before = fx.log().size();
  // CITY of CHARLI: BERN becomes OSLO; its fifth position stays a blank,
  // so only the first four characters count as changed.
  fx.run("FCH{ENTER}U{ENTER}OSLO {ENTER}FDE{ENTER}RE", 114);
  // The remembered change outlives the find of another record. OSLO laid over the first four
  // characters of PARIS keeps the final S and gives OSLOS, and QTY stays 12 because the update did
  // not touch it.
  EXPECT_EQ(fx.data().substr(4 * 14, 14), "CHARLIOSLO 100");
  EXPECT_EQ(fx.data().substr(0, 14), "DELTA OSLOS12 ");
  EXPECT_EQ(fx.log().substr(before), "UP 5 CHARLIBERN " + kCrLf + "UP 5 CHARLIOSLO " + kCrLf + "UP 1 DELTA PARIS" +
                                         kCrLf + "UP 1 DELTA OSLOS" + kCrLf);
}

// Ctrl-K blanks a stored value from the cursor on: the shorter value
// typed over it needs no Del presses, and nothing of the old one stays.
TEST_F(Session, CtrlKBlanksTheRestOfAStoredValueOnUpdate) {
  add_five();
  const std::size_t before = fx.log().size();
  // Without Ctrl-K the S of PARIS would stay behind the typed ROME and the value would be ROMES.
  fx.run("FDE{ENTER}U{ENTER}ROME{CTRL-K}{ENTER}{ENTER}E", 114);
  EXPECT_EQ(fx.data().substr(0, 14), "DELTA ROME 12 ");
  EXPECT_EQ(fx.log().substr(before), "UP 1 DELTA PARIS" + kCrLf + "UP 1 DELTA ROME " + kCrLf);
}

TEST_F(Session, RepeatUpdateBeforeAnyUpdateExplainsItselfAndChangesNothing) {
  add_five();
  const std::string data = fx.data();
  // The five additions do not count as an update, so R has nothing to repeat. The blank after the
  // screen is taken answers the message.
  fx.run("FAL{ENTER}R{SNAP} E", 114);
  ASSERT_EQ(fx.snaps.size(), 1u);
  EXPECT_TRUE(shows(fx.snaps[0], "REPEAT_UPDATE - USES PREVIOUS UPDATE TO CHANGE CURRENTLY DISPLAYED RECORD"));
  EXPECT_TRUE(shows(fx.snaps[0], "UPDATE WAS NOT ENTERED, OPTION IS INACTIVE, PRESS ANY KEY TO PROCEED"));
  EXPECT_EQ(fx.data(), data);
}

TEST_F(Session, CopyAddsANewRecordWithTheShownValues) {
  add_five();
  // ALPHB is typed over the copied name and the next two Enters accept the copied CITY and QTY.
  fx.run("FAL{ENTER}CALPHB{ENTER}{ENTER}{ENTER}E", 114);
  // The copy gets the next id, 6. No length is given here, so the check also proves that nothing
  // follows the new record.
  EXPECT_EQ(fx.data().substr(5 * 14), "ALPHB ROME 3  ");
  EXPECT_EQ(fx.data().substr(14, 14), "ALPHA ROME 3  ") << "the original stays";
  const std::string log = fx.log();
  EXPECT_EQ(log.substr(log.size() - 18), "AD 6 ALPHB ROME " + kCrLf);
  EXPECT_EQ(fx.st().last_id, 6);
}

// Ids must stay without gaps from 1 to last_id, as they give the place in the data file. Deleting
// a lower id therefore moves the highest record into the hole.
TEST_F(Session, DeletingAMiddleRecordRenumbersTheHighestAndDeletingTheHighestDoesNot) {
  add_five();
  const std::size_t before = fx.log().size();
  // ECHO holds id 3 of 5: CHARLI (id 5) moves into it. "n" keeps a record.
  fx.run("FEC{ENTER}DnFEC{ENTER}DyFBR{ENTER}DyE", 114);
  // Only last_id drops for the second deletion: BRAVO then holds the highest id, 4, and its
  // characters are still in the fourth place although the record no longer counts.
  EXPECT_EQ(fx.data().substr(0, 4 * 14), "DELTA PARIS12 "
                                         "ALPHA ROME 3  "
                                         "CHARLIBERN 100"
                                         "BRAVO LYON 45 ");
  // The move of CHARLI is logged as a pair of IN lines, the old id 5 and then the new id 3.
  // Deleting BRAVO moves nothing and logs its DE line alone.
  EXPECT_EQ(fx.log().substr(before), "DE 3 ECHO  OSLO " + kCrLf + "IN 5 CHARLIBERN " + kCrLf + "IN 3 CHARLIBERN " +
                                         kCrLf + "DE 4 BRAVO LYON " + kCrLf);
  const std::vector<std::pair<int, std::string>> want = {{2, "ALPHA ROME "}, {3, "CHARLIBERN "}, {1, "DELTA PARIS"}};
  EXPECT_EQ(fx.index_entries(), want);
  // Group 1 keeps ALPHA alone, and group 2 is left with CHARLI and DELTA, so its highest key falls
  // from ECHO to DELTA.
  std::string line = group_entry(1, 1, 2, "ALPHA") + group_entry(3, 2, 0, "DELTA");
  line.resize(120, ' ');
  EXPECT_EQ(fx.control(), header(6, 3, 2, 4, 4, 3) + kCrLf + line + kCrLf);
}

TEST_F(Session, DeletingEveryRecordLeavesAnEmptyFileSet) {
  // A capital Y confirms a deletion just as the small y does in the test above.
  fx.run("A" + record_keys("DELTA", "PARIS", "1") + record_keys("ALPHA", "ROME", "2") + "{F1}FA{ENTER}DYFD{ENTER}DYE");
  EXPECT_EQ(fx.st().next_id, 1);
  EXPECT_EQ(fx.st().group_count, 0);
  // An emptied file leaves -1 here, not the 0 that leaving for the file browser sets.
  EXPECT_EQ(fx.st().loaded_group, -1);
  // With no groups the control file is its header line alone, and ids start again at 1.
  EXPECT_EQ(fx.control(), header(6, 0, 0, 4, 1, 0) + kCrLf);
}

TEST_F(Session, BrowseOnlyRightsRefuseEveryChange) {
  add_five();
  fx.st().access_mode = "BR";
  const std::string data = fx.data(), log = fx.log();
  // Update, delete and repeat are ignored; add and copy are refused.
  const HandOverSeen h = fx.run("FAL{ENTER}UDR{SNAP}C{SNAP}A{SNAP}E", 114);
  EXPECT_EQ(h.program, "ZELHUB");
  ASSERT_EQ(fx.snaps.size(), 3u);
  EXPECT_TRUE(shows(fx.snaps[0], "NAME: ALPHA_"));
  EXPECT_TRUE(shows(fx.snaps[0], "BROWSE ONLY"));
  EXPECT_FALSE(shows(fx.snaps[0], "DELETION REQUESTED"));
  EXPECT_TRUE(shows(fx.snaps[1], "NAME: ______")) << "copy refused: no record is shown";
  EXPECT_TRUE(shows(fx.snaps[2], "NAME: ______"));
  // The refused add leaves the status line as it was drawn before.
  auto status_line = [&](const std::string& screen) {
    std::size_t at = 0;
    // Skips msg_row - 2 line ends and so stops at the start of the row above the message row: with
    // msg_row 5, three are passed and row 4 is returned.
    for (int row = 1; row < fx.st().msg_row - 1; ++row) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
  };
  EXPECT_EQ(status_line(fx.snaps[2]), status_line(fx.snaps[0]));
  EXPECT_EQ(fx.data(), data);
  EXPECT_EQ(fx.log(), log);
}

TEST_F(Session, ChoicesThatNeedARecordStartTheFindWhenNoneIsShown) {
  add_five();
  const std::string data = fx.data();
  // BR after the choice has to be taken as the beginning of a key. Read as a menu choice, B would
  // leave for the file browser.
  for (const char* choice : {"D", "U", "C", "R"}) {
    fx.run(std::string(choice) + "BR{ENTER}{SNAP}E", 114);
    ASSERT_EQ(fx.snaps.size(), 1u) << choice;
    EXPECT_TRUE(shows(fx.snaps[0], "NAME: BRAVO_")) << choice << "\n" << fx.snaps[0];
    EXPECT_FALSE(shows(fx.snaps[0], "DELETION REQUESTED")) << choice;
    EXPECT_EQ(fx.st().record_shown, 1) << choice;
    // The shown record carries over into the next run, where the next choice would act on BRAVO
    // instead of starting a find.
    fx.st().record_shown = 0;
  }
  EXPECT_EQ(fx.data(), data);
}

TEST_F(Session, LeavingForTheFileBrowserForgetsTheLoadedGroupWhateverTheRights) {
  add_five();
  // Browse-only rights leave no changes to write, yet the group must be forgotten on this way out
  // too.
  fx.st().access_mode = "BR";
  const HandOverSeen h = fx.run("FEC{ENTER}B", 114);
  EXPECT_EQ(h.program, "ZELORDER");
  EXPECT_EQ(h.state_code, 109);
  EXPECT_EQ(fx.st().loaded_group, 0) << "slot 1 is closed: no group may count as loaded";
}

TEST_F(Session, AnEmptyFileOffersOnlyAddingAndLeaving) {
  // F and N each bring up the note, and the blank after each screen dismisses it. B still works
  // without any record.
  const HandOverSeen h = fx.run("F{SNAP} N{SNAP} B");
  ASSERT_EQ(fx.snaps.size(), 2u);
  EXPECT_TRUE(shows(fx.snaps[0], "NOTE: DATA FILE IS EMPTY, PRESS ANY KEY TO PROCEED"));
  EXPECT_TRUE(shows(fx.snaps[1], "NOTE: DATA FILE IS EMPTY"));
  EXPECT_EQ(h.program, "ZELORDER");
  EXPECT_EQ(h.state_code, 109);
  EXPECT_EQ(fx.index(), "") << "no index group is written for an empty file";
  EXPECT_FALSE(fx.host().files().is_open(view_slot::kIndex));
  EXPECT_FALSE(fx.host().files().is_open(view_slot::kData));
}

TEST_F(Session, LeavingForTheFileBrowserWritesTheGroupAndTheControlFile) {
  const HandOverSeen h = fx.run("A" + record_keys("DELTA", "PARIS", "12") + record_keys("ALPHA", "ROME", "3") + "{F1}B");
  EXPECT_EQ(h.program, "ZELORDER");
  EXPECT_EQ(h.state_code, 109);
  std::string line = group_entry(1, 2, 0, "DELTA");
  line.resize(120, ' ');
  // Two records fit in one group, so the next group is 0 and DELTA is the highest key.
  EXPECT_EQ(fx.control(), header(6, 2, 1, 4, 3, 2) + kCrLf + line + kCrLf);
  // On disk an index entry is a two-byte id followed by the 11 characters of NAME and CITY, in key
  // order.
  EXPECT_EQ(fx.index(), int16_bytes(2) + "ALPHA ROME " + int16_bytes(1) + "DELTA PARIS");
  EXPECT_EQ(fx.st().loaded_group, 0);
}

TEST_F(Session, OutputAndQueryChoicesHandOver) {
  add_five();
  HandOverSeen h = fx.run("O", 114);
  EXPECT_EQ(h.program, "ZELORDER");
  EXPECT_EQ(h.state_code, 118);
  h = fx.run("S", 114);
  EXPECT_EQ(h.program, "ZELASK");
  EXPECT_EQ(h.state_code, 0);
  h = fx.run("{F3}", 114);
  EXPECT_EQ(h.program, "ZELHUB");
  EXPECT_EQ(h.state_code, 110);
  EXPECT_EQ(h.return_code, 7);
}

// The user is told why data entry ends: "33-... IS FULL" waits for a key
// before the hand-over, so the next keys do not land elsewhere unseen.
TEST_F(Session, AFullDataFileEndsTheProgramAfterTheAdditionWithMessage33) {
  // The second addition reaches this limit. That record is still stored, and the program then ends
  // by itself: the script has no F1 or E, and its last Enter only answers the message.
  fx.st().max_records = 2;
  const HandOverSeen h =
      fx.run("A" + record_keys("DELTA", "PARIS", "12") + record_keys("ALPHA", "ROME", "3") + "{SNAP}{ENTER}");
  EXPECT_EQ(h.program, "ZELHUB");
  EXPECT_EQ(h.state_code, 110);
  EXPECT_EQ(fx.st().last_id, 2);
  ASSERT_EQ(fx.snaps.size(), 1u);
  EXPECT_NE(fx.snaps[0].find("33-B:CUST IS FULL, PRESS ANY KEY TO PROCEED"), std::string::npos) << fx.snaps[0];
}

}  // namespace
}  // namespace zel
