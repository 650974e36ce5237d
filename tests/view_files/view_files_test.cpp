/*
 * Checks how a view's control file and index are laid out on disk and read back, by comparing
 * exact bytes, counters and messages. The tests fill the shared CommonState by hand or put
 * finished files in place, then call the view file object that the fixture owns. A reload follows
 * a fixed order: read_header restores the counters, read_group_table restores the table of groups
 * they announce, and read_group then finds its blocks through that table. The last tests feed in
 * damaged tables and ids, and expect a refusal with a message and files that stay byte for byte
 * the same.
 */
#include "shared/views/view_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "view_fixture.h"

namespace zel {
namespace {

// Ends the messages that wait for a key. Tests that expect one pass the fixture a string of keys
// to answer it with.
const std::string kPause = ", PRESS ANY KEY TO PROCEED";

// A slot is the entry text plus a two-byte id, and a block has two bytes a word. Slots per block
// round down and blocks per group round up: with text 5, 8 words and capacity 5, 16 / 7 gives 2
// slots, and 5 entries need 3 blocks.
TEST(IndexGeometry, FollowsFromEntryLengthBlockWordsAndCapacity) {
  struct Case {
    float ind_len;
    int block_words, capacity;
    IndexGeometry want;
  };
  const Case cases[] = {
      {30, 256, 40, {30, 32, 512, 16, 3}},  // the 32-byte slot: 16 a block, 3 blocks a group
      {5, 8, 5, {5, 7, 16, 2, 3}},          // room left after the last slot
      {6, 8, 4, {6, 8, 16, 2, 2}},          // blocks filled exactly
      {40, 10, 4, {40, 42, 20, 0, 0}},      // no entry fits a block
  };
  for (const Case& c : cases) {
    TestHost t;
    t.state().ind_len = c.ind_len;
    t.state().block_words = static_cast<std::int16_t>(c.block_words);
    t.state().group_capacity = static_cast<std::int16_t>(c.capacity);
    IndexGeometry g = index_geometry(t.state());
    EXPECT_EQ(g.text_len, c.want.text_len);
    EXPECT_EQ(g.slot_width, c.want.slot_width);
    EXPECT_EQ(g.block_bytes, c.want.block_bytes);
    EXPECT_EQ(g.slots_per_block, c.want.slots_per_block) << c.ind_len << "/" << c.block_words;
    EXPECT_EQ(g.blocks_per_group, c.want.blocks_per_group) << c.ind_len << "/" << c.block_words;
    // With text 40 a slot of 42 bytes exceeds the block of 20, so both counts are 0 instead of a
    // division by zero, and the geometry reports itself unusable.
    EXPECT_EQ(g.usable(), c.want.slots_per_block > 0);
  }
}

TEST(ViewFileNames, DataDirGoesAfterTheDriveAndMessagesDropTheExtension) {
  ViewFixture fx({{4, true}}, 8, 4, "x");
  // The directory has to be set before start_program and open_data for the data file to be opened
  // under it. It is joined to the name without a separator, giving ZELCUST.DAT.
  fx.st().data_dir = "ZEL";
  fx.start_program();
  ASSERT_EQ(fx.files->open_data(), FileError::none);
  EXPECT_TRUE(std::filesystem::exists(fx.path("ZELCUST.DAT")));
  show_cannot_read(fx.host(), fx.st().ctl_name);
  EXPECT_EQ(fx.message(), "06-CANNOT READ B:CUST FROM DRIVE B:" + kPause);
}

// Six groups of two entries: group g at blocks 2g-1 and 2g, chained in order.
void six_groups(CommonState& st, int groups) {
  // Builds the table for as many groups as asked for, in memory only; no index blocks are written
  // to match it.
  for (int g = 1; g <= groups; ++g) {
    st.group_tab(1, g) = static_cast<std::int16_t>(2 * g - 1);
    st.group_tab(2, g) = 2;
    // A next group of 0 ends the chain, so the last group must carry it.
    st.group_tab(3, g) = static_cast<std::int16_t>(g < groups ? g + 1 : 0);
    // Ten characters in memory, while a group line stores only the first nine.
    st.group_key(g) = "KEY" + std::to_string(g) + "      ";
  }
  st.group_count = static_cast<std::int16_t>(groups);
  // The counters must agree with the groups: two entries in each of 6 groups give last_id 12 and
  // next_id 13.
  st.last_id = static_cast<std::int16_t>(2 * groups);
  st.next_id = static_cast<std::int16_t>(2 * groups + 1);
  st.record_count = st.last_id;
  // No group is in memory, so there are no loaded entries to write back.
  st.loaded_group = 0;
}

TEST(ControlFile, GroupLinesHoldFiveGroupsOf24ColumnsRightAligned) {
  ViewFixture fx({{6, true}, {4, false}}, 8, 4);
  six_groups(fx.st(), 6);
  fx.start_program();
  ASSERT_TRUE(fx.files->write_control_file());
  const std::string line1 =
      "    1    2    2KEY1     "
      "    3    2    3KEY2     "
      "    5    2    4KEY3     "
      "    7    2    5KEY4     "
      "    9    2    6KEY5     ";
  // The sixth group starts a second line. Its 24 columns are followed by 96 blanks, the room of
  // four groups, so this line is 120 long as well.
  const std::string line2 = "   11    2    0KEY6     " + std::string(96, ' ');
  // The header holds key length, last id, group count, capacity, next id and record count. Each
  // number has a blank on either side, hence the double blanks between them.
  EXPECT_EQ(fx.file("CUST.CTL"), " 6  12  6  4  13  12 \r\n" + line1 + "\r\n" + line2 + "\r\n");

  // Read back into an empty table.
  fx.st().group_tab.clear();
  fx.st().group_key.clear();
  // The header has to be read first, because its group count tells how many group entries the
  // following lines must supply.
  fx.read_header();
  ASSERT_TRUE(fx.files->read_group_table());
  for (int g = 1; g <= 6; ++g) {
    EXPECT_EQ(fx.st().group_tab(1, g), 2 * g - 1);
    EXPECT_EQ(fx.st().group_tab(2, g), 2);
    EXPECT_EQ(fx.st().group_tab(3, g), g < 6 ? g + 1 : 0);
    // The nine stored characters come back padded to the ten used in memory.
    EXPECT_EQ(fx.st().group_key(g), "KEY" + std::to_string(g) + "      ");
  }

  // Five groups fill one line exactly.
  six_groups(fx.st(), 5);
  ASSERT_TRUE(fx.files->write_control_file());
  // With five groups the fifth ends the chain, so its next is 0 and not 6 as in line1. No blank
  // second line may follow.
  EXPECT_EQ(fx.file("CUST.CTL"),
            " 6  10  5  4  11  10 \r\n" + line1.substr(0, 96) + "    9    2    0KEY5     \r\n");
}

TEST(ControlFile, AnEmptyFileSetIsTheHeaderAloneAndReadsBackEmpty) {
  ViewFixture fx({{6, true}, {4, false}}, 8, 4);
  six_groups(fx.st(), 2);
  // next_id 1 alone marks the set as empty; group_count 2 and last_id 4 are still in place and
  // must be overridden, in the file and in memory.
  fx.st().next_id = 1;  // no records: the stale counters are written as 0
  fx.start_program();
  ASSERT_TRUE(fx.files->write_control_file());
  EXPECT_EQ(fx.file("CUST.CTL"), " 6  0  0  4  1  0 \r\n");
  EXPECT_EQ(fx.st().group_count, 0);
  EXPECT_EQ(fx.st().last_id, 0);
  EXPECT_EQ(fx.st().record_count, 0);
  // CUST.CTL$ is the name a rewrite uses for the new file before it takes the place of the old
  // one, so none may be left after success.
  EXPECT_FALSE(std::filesystem::exists(fx.path("CUST.CTL$")));

  fx.read_header();
  ASSERT_TRUE(fx.files->read_group_table());  // no message: the key script is empty
  EXPECT_EQ(fx.st().group_count, 0);
}

TEST(ControlFile, AFailedRewriteLeavesTheOldFile) {
  ViewFixture fx({{6, true}, {4, false}}, 8, 4, "x");
  six_groups(fx.st(), 2);
  fx.start_program();
  ASSERT_TRUE(fx.files->write_control_file());
  const std::string before = fx.file("CUST.CTL");
  // A directory of that name makes creating the new file fail before the old control file is
  // touched.
  std::filesystem::create_directory(fx.path("CUST.CTL$"));  // the new file cannot be made
  // The table now differs from the stored one, so a write that reached the old file would show in
  // the comparison.
  six_groups(fx.st(), 3);
  EXPECT_FALSE(fx.files->write_control_file());
  EXPECT_EQ(fx.message(), "05-CANNOT STORE B:CUST IN DRIVE B:" + kPause);
  EXPECT_EQ(fx.file("CUST.CTL"), before);
}

TEST(IndexBlocks, SecondaryModeWritesTheProgramsOwnEntriesToSlotFive) {
  ViewFixture fx({{6, true}, {4, false}}, 8, 4);
  fx.open();
  CommonState& st = fx.st();
  ASSERT_EQ(fx.host().files().open_random(view_slot::kSecondary, "B:CUST.INS", 16), FileError::none);
  // Entries count from 1, so element 0 is only a filler.
  fx.files->secondary.id = {0, 7, 8, 9};
  fx.files->secondary.text = {"", "SEC001", "SEC002", "SEC003"};
  st.state_code = 3;
  // Slots are 8 bytes and blocks 16, so three entries fill one block and half of the next, which
  // is padded with 8 blanks.
  ASSERT_TRUE(fx.files->write_entries(1, 1, 3));
  EXPECT_EQ(fx.file("CUST.IND"), "");
  EXPECT_EQ(fx.file("CUST.INS"),
            int16_bytes(7) + "SEC001" + int16_bytes(8) + "SEC002" + int16_bytes(9) + "SEC003" + std::string(8, ' '));
  st.state_code = 9;  // reading from slot 5 too
  st.group_count = 1;
  st.group_capacity = 4;
  // Must reach the highest id stored, 9, since an entry whose id lies outside the records makes a
  // read fail.
  st.last_id = 9;
  st.group_tab(1, 1) = 1;
  st.group_tab(2, 1) = 3;
  ASSERT_TRUE(fx.files->read_group(1));
  // Reading fills the common entry arrays, not the program's own ones that the write took its
  // entries from.
  EXPECT_EQ(st.entry_id(3), 9);
  EXPECT_EQ(st.entry_text(2), "SEC002");
}

TEST(IndexBlocks, EntriesFillSlotsAndReadingStopsAtTheCount) {
  ViewFixture fx({{20, true}, {10, true}}, 256, 40);
  fx.open();
  CommonState& st = fx.st();
  // Puts the two digits of 10 + i over the first two characters, so each entry is distinct and
  // stays 30 long: entry 1 starts with 11, entry 17 with 27.
  auto text = [](int i, char c) { return std::string(30, c).replace(0, 2, std::to_string(10 + i)); };
  for (int i = 1; i <= 17; ++i) {
    st.entry_id(i) = static_cast<std::int16_t>(i);
    st.entry_text(i) = text(i, 'a');
  }
  st.group_dirty = 1;
  // At 16 slots a block, 17 entries are the fewest that reach into a second block.
  ASSERT_TRUE(fx.files->write_entries(1, 1, 17));
  EXPECT_EQ(st.group_dirty, 0);
  std::string ind = fx.file("CUST.IND");
  ASSERT_EQ(ind.size(), 1024u);                             // two blocks of 512
  // Ids are stored low byte first. The explicit length 2 keeps the zero byte, which would
  // otherwise end the literal.
  EXPECT_EQ(ind.substr(0, 32), std::string("\x01\x00", 2) + text(1, 'a'));  // slot 1 of block 1
  EXPECT_EQ(ind.substr(480, 32), std::string("\x10\x00", 2) + text(16, 'a'));
  EXPECT_EQ(ind.substr(512, 32), std::string("\x11\x00", 2) + text(17, 'a'));
  EXPECT_EQ(ind.substr(544), std::string(480, ' '));  // the rest of the last block

  // A group of 17 at block 1 reads back whole.
  st.group_count = 1;
  st.group_capacity = 40;
  st.last_id = 17;
  st.group_tab(1, 1) = 1;
  st.group_tab(2, 1) = 17;
  // The texts are emptied so that the values checked below can only have come from the file.
  for (int i = 1; i <= 17; ++i) st.entry_text(i).clear();
  ASSERT_TRUE(fx.files->read_group(1));
  EXPECT_EQ(st.loaded_group, 1);
  EXPECT_EQ(st.loaded_count, 17);
  EXPECT_EQ(st.entry_id(17), 17);
  EXPECT_EQ(st.entry_text(9), text(9, 'a'));

  // Fewer entries written later leave the old slots behind; they are not read.
  for (int i = 1; i <= 3; ++i) st.entry_text(i) = text(i, 'b');
  ASSERT_TRUE(fx.files->write_entries(1, 1, 3));
  ind = fx.file("CUST.IND");
  EXPECT_EQ(ind.substr(3 * 32, 32), std::string(32, ' '));  // block 1 was rewritten whole ...
  EXPECT_EQ(ind.substr(512, 32), std::string("\x11\x00", 2) + text(17, 'a'));  // ... block 2 was not
  // The count in the table is what hides the old entry 17 still lying in block 2; a read goes by
  // this count and not by what the blocks contain.
  st.group_tab(2, 1) = 3;
  st.last_id = 3;
  st.entry_text(4) = "untouched";
  ASSERT_TRUE(fx.files->read_group(1));
  EXPECT_EQ(st.loaded_count, 3);
  EXPECT_EQ(st.entry_text(3), text(3, 'b'));
  EXPECT_EQ(st.entry_text(4), "untouched");
}

// A file set as another program that follows the formats writes it: LF line
// ends, a group line without its trailing blanks, an end mark, and groups
// that do not lie in the order of their table slots (group 1 at block 5,
// group 2 at block 1, blocks 3 and 4 free).
std::string entry(int id, const std::string& text) { return int16_bytes(static_cast<std::int16_t>(id)) + text; }

// Slots are 9 bytes and blocks 18, so a group of capacity 4 owns two blocks even when its entries
// fill only one. The x bytes in blocks 3 and 4 belong to no group.
void write_foreign_view(ViewFixture& fx, const std::string& control) {
  fx.put_file("CUST.CTL", control);
  const std::string blank(9, ' ');
  fx.put_file("CUST.IND", entry(3, "CATSC03") + entry(1, "DOGSD01") +  // block 1
                              entry(4, "EELSE04") + blank +             // block 2
                              std::string(36, 'x') +                    // blocks 3, 4
                              entry(2, "ANTSA02") + entry(5, "BEESB05") +  // block 5
                              std::string(18, ' '));                    // block 6
  // Data records are 12 bytes and lie in id order, whatever the key order: id 3, CATS, starts at
  // byte 24.
  fx.put_file("CUST.DAT", "DOGSD01FIVE1ANTSA02FIVE2CATSC03FIVE3EELSE04FIVE4BEESB05FIVE5");
}

// Each group key is the highest key of its group: BEES closes group 1 and EELS group 2.
const std::string kForeignControl =
    " 4  5  2  4  6  5 \n"
    "    5    2    2BEES         1    3    0EELS\n"
    "\x1a";

TEST(ForeignFiles, AreReadAsWrittenAndKeptWhole) {
  ViewFixture fx({{4, true}, {3, true}, {5, false}}, 9, 4);
  write_foreign_view(fx, kForeignControl);
  fx.read_header();
  fx.open();
  ASSERT_TRUE(fx.files->read_group_table());
  CommonState& st = fx.st();
  EXPECT_EQ(st.group_tab(1, 1), 5);
  EXPECT_EQ(st.group_tab(3, 1), 2);
  EXPECT_EQ(st.group_key(1), "BEES      ");
  EXPECT_EQ(st.group_tab(1, 2), 1);
  EXPECT_EQ(st.group_tab(2, 2), 3);
  EXPECT_EQ(st.group_key(2), "EELS      ");
  ASSERT_TRUE(fx.files->read_group(1));
  EXPECT_EQ(st.entry_id(2), 5);
  EXPECT_EQ(st.entry_text(2), "BEESB05");

  ASSERT_TRUE(fx.add({"FOXY", "F06", "FIVE6"}));  // group 2 is full now
  // Group 1 owns blocks 5-6 and group 2 blocks 1-2, so a first block taken from the group's slot
  // number or from the end of the file would not give the expected 3.
  ASSERT_TRUE(fx.add({"GNUS", "G07", "FIVE7"}));  // splits it: the new group takes the free blocks 3-4
  EXPECT_EQ(st.group_count, 3);
  EXPECT_EQ(st.group_tab(1, 3), 3);
  // Ids stay without gaps: the highest record moves into the freed id, in the index as well as in
  // the data file.
  ASSERT_TRUE(fx.remove(2));  // ANTS; GNUS (id 7) takes id 2
  ASSERT_TRUE(fx.save());

  // A new session reads what was written.
  fx.host().files().close_all();
  fx.read_header();
  fx.open();
  ASSERT_TRUE(fx.files->read_group_table());
  std::vector<std::pair<int, std::string>> got;
  // The step limit ends the walk after group_count groups, so a chain that loops fails the
  // comparison instead of hanging the test.
  for (int g = 1, steps = 0; g != 0 && steps < st.group_count; g = st.group_tab(3, g), ++steps) {
    ASSERT_TRUE(fx.files->read_group(g));
    for (int i = 1; i <= st.loaded_count; ++i) got.push_back({st.entry_id(i), st.entry_text(i)});
  }
  const std::vector<std::pair<int, std::string>> want = {
      {5, "BEESB05"}, {3, "CATSC03"}, {1, "DOGSD01"}, {4, "EELSE04"}, {6, "FOXYF06"}, {2, "GNUSG07"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(fx.file("CUST.DAT").substr(12, 12), "GNUSG07FIVE7");
  EXPECT_EQ(fx.file("CUST.DAT").size(), 7u * 12u);  // record 7 stays behind, past last_id
  EXPECT_EQ(st.last_id, 6);
}

TEST(ForeignFiles, LogLinesCarryTheCodeTheIdAndTheEntryText) {
  ViewFixture fx({{4, true}, {3, true}, {5, false}}, 9, 4);
  write_foreign_view(fx, kForeignControl);
  fx.read_header();
  fx.open();
  ASSERT_TRUE(fx.files->read_group_table());
  ASSERT_TRUE(fx.add({"FOXY", "F06", "FIVE6"}));
  ASSERT_TRUE(fx.remove(1));
  // Removing id 1 moves record 6 into its place, which is logged as two IN lines, first with the
  // old id and then with the new one. The third field is not indexed, so FIVE6 does not appear.
  EXPECT_EQ(fx.log(), "AD 6 FOXYF06\r\nDE 1 DOGSD01\r\nIN 6 FOXYF06\r\nIN 1 FOXYF06\r\n");
}

// A control file in the format, row by row: {first block, count, next, key}.
struct Row {
  int first, count, next;
  const char* key;
};
// Nothing is checked or corrected here, so a test can write a table that contradicts itself.
std::string control(const std::vector<int>& header, const std::vector<Row>& rows) {
  std::string out;
  for (int v : header) out += int_print(v);
  out += "\r\n";
  for (std::size_t k = 0; k < rows.size(); k += 5) {
    std::string line;
    for (std::size_t j = k; j < rows.size() && j < k + 5; ++j) {
      char buf[32];
      // Three numbers of 5 columns and a key padded to 9 make 24 columns, which fit the buffer
      // with the closing zero.
      std::snprintf(buf, sizeof buf, "%5d%5d%5d%-9s", rows[j].first, rows[j].count, rows[j].next, rows[j].key);
      line += buf;
    }
    line.resize(120, ' ');
    out += line + "\r\n";
  }
  return out;
}

struct Damage {
  const char* name;
  std::vector<int> header;
  std::vector<Row> rows;
  TableFault fault;  // none: the file ends before the table does
};

// Lets GoogleTest name the case in a failure instead of dumping the bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedControlFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedControlFile, IsReportedAndTheFilesStayAsTheyAre) {
  const Damage& d = GetParam();
  ViewFixture fx({{4, true}, {3, true}, {5, false}}, 9, 4, "abcdefgh");
  // The index and data files are sound; only the control file carries the fault.
  write_foreign_view(fx, control(d.header, d.rows));
  const std::string ctl = fx.file("CUST.CTL"), ind = fx.file("CUST.IND"), dat = fx.file("CUST.DAT");
  fx.read_header();
  fx.open();

  EXPECT_FALSE(fx.files->read_group_table());
  EXPECT_EQ(fx.message(), "06-CANNOT READ B:CUST FROM DRIVE B:" + kPause);
  // For a file that ends too early only the message is checked, not the fault code.
  if (d.fault != TableFault::none) {
    EXPECT_EQ(fx.files->fault(), d.fault) << describe(fx.files->fault());
  }

  // Nothing is placed through the table, and the table is not written.
  EXPECT_FALSE(fx.add({"FOXY", "F06", "FIVE6"}));
  // Once the table has been refused, changes must be refused too: an add or a delete placed
  // through it could overwrite blocks of another group.
  EXPECT_FALSE(fx.remove(1));
  EXPECT_FALSE(fx.files->write_control_file());
  EXPECT_EQ(fx.message(), "05-CANNOT STORE B:CUST IN DRIVE B:" + kPause);
  EXPECT_EQ(fx.file("CUST.CTL"), ctl);
  EXPECT_EQ(fx.file("CUST.IND"), ind);
  EXPECT_EQ(fx.file("CUST.DAT"), dat);
}

// Agrees with the foreign files: key length 4, last id 5, 2 groups, capacity 4, next id 6 and 5
// records.
const std::vector<int> kHeader = {4, 5, 2, 4, 6, 5};

// BlocksShared puts the groups at blocks 2-3 and 1-2, which meet in block 2. BlockBeyondTheFile
// starts at 11 in an index of 6 blocks. ChainMissesAGroup keeps its counts at 2 + 3 + 1 = 6 to
// match the header, so only the chain is wrong. CountAboveCapacity also spoils the total, 2 + 9
// against 5, so the entry count has to be reported ahead of the counters. GroupLinesMissing
// announces 7 groups, which need two lines, but has one.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedControlFile,
    ::testing::Values(
        Damage{"ChainLoops", kHeader, {{5, 2, 2, "BEES"}, {1, 3, 1, "EELS"}}, TableFault::chain},
        Damage{"ChainMissesAGroup", {4, 6, 3, 4, 7, 6}, {{5, 2, 0, "BEES"}, {1, 3, 0, "EELS"}, {3, 1, 0, "X"}},
               TableFault::chain},
        Damage{"NextBeyondTheGroups", kHeader, {{5, 2, 9, "BEES"}, {1, 3, 0, "EELS"}}, TableFault::next_group},
        Damage{"BlockBeyondTheFile", kHeader, {{5, 2, 2, "BEES"}, {11, 3, 0, "EELS"}}, TableFault::beyond_file},
        Damage{"BlocksShared", kHeader, {{2, 2, 2, "BEES"}, {1, 3, 0, "EELS"}}, TableFault::overlap},
        Damage{"CountAboveCapacity", kHeader, {{5, 2, 2, "BEES"}, {1, 9, 0, "EELS"}}, TableFault::entry_count},
        Damage{"CapacityAboveTheEntryArrays", {4, 5, 2, 9999, 6, 5}, {{5, 2, 2, "BEES"}, {1, 3, 0, "EELS"}},
               TableFault::capacity},
        Damage{"GroupCountAboveTheTable", {4, 5, 9000, 4, 6, 5}, {{5, 2, 2, "BEES"}, {1, 3, 0, "EELS"}},
               TableFault::group_count},
        Damage{"CountsDisagreeWithLastId", {4, 6, 2, 4, 7, 6}, {{5, 2, 2, "BEES"}, {1, 3, 0, "EELS"}},
               TableFault::counters},
        Damage{"FirstBlockZero", kHeader, {{0, 2, 2, "BEES"}, {1, 3, 0, "EELS"}}, TableFault::first_block},
        Damage{"GroupLinesMissing", {4, 5, 7, 4, 6, 5}, {{5, 2, 2, "BEES"}, {1, 3, 0, "EELS"}}, TableFault::none}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DamagedIndex, AnIdOutsideTheRecordsStopsTheReadAndNothingIsWritten) {
  ViewFixture fx({{4, true}, {3, true}, {5, false}}, 9, 4, "abcd");
  write_foreign_view(fx, kForeignControl);
  std::string ind = fx.file("CUST.IND");
  // Byte 18 is the start of block 2, where the id of its first slot lies.
  ind.replace(18, 2, int16_bytes(99));  // EELS in block 2 claims record 99
  fx.put_file("CUST.IND", ind);
  const std::string ctl = fx.file("CUST.CTL"), dat = fx.file("CUST.DAT");
  fx.read_header();
  fx.open();
  // The table itself is sound, so this succeeds; the bad id only comes to light when group 2 is
  // read for the add.
  ASSERT_TRUE(fx.files->read_group_table());
  EXPECT_FALSE(fx.add({"FOXY", "F06", "FIVE6"}));  // FOXY belongs in group 2
  EXPECT_EQ(fx.message(), "06-CANNOT READ B:CUST FROM DRIVE B:" + kPause);
  EXPECT_EQ(fx.st().loaded_group, 0);
  // With loaded_group back at 0 the half-read group cannot be written out, and having nothing to
  // write counts as success.
  EXPECT_TRUE(fx.files->write_back_group());
  EXPECT_EQ(fx.file("CUST.IND"), ind);
  EXPECT_EQ(fx.file("CUST.DAT"), dat);
  EXPECT_EQ(fx.file("CUST.CTL"), ctl);
}

}  // namespace
}  // namespace zel
