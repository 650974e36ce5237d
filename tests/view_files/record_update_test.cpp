#include "shared/views/record_update.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "view_fixture.h"

namespace zel {
namespace {

const std::string kPause = ", PRESS ANY KEY TO PROCEED";

// The entries along the chain from group 1, as "id:text".
std::vector<std::string> chain(ViewFixture& fx) {
  std::vector<std::string> out;
  CommonState& st = fx.st();
  for (int g = st.group_count > 0 ? 1 : 0, steps = 0; g != 0 && steps < st.group_count; ++steps) {
    EXPECT_TRUE(fx.files->load_group(g));
    for (int i = 1; i <= st.loaded_count; ++i) out.push_back(std::to_string(st.entry_id(i)) + ":" + st.entry_text(i));
    g = st.group_tab(3, g);
  }
  return out;
}

// "A001", "A002", ...
std::string key(int i) {
  std::string digits = "00" + std::to_string(i);
  return "A" + digits.substr(digits.size() - 3);
}

TEST(AddRecord, FirstRecordThenASplitOfAFullGroupOfTen) {
  ViewFixture fx({{4, true}, {4, false}}, 16, 10);  // 5 entries a block, 2 blocks a group
  fx.open();
  CommonState& st = fx.st();
  ASSERT_TRUE(fx.add({key(1), "r001"}));
  EXPECT_EQ(st.group_count, 1);
  EXPECT_EQ(st.group_tab(1, 1), 1);
  EXPECT_EQ(st.entry_id(1), 1);
  EXPECT_EQ(st.next_id, 2);
  for (int i = 2; i <= 10; ++i) ASSERT_TRUE(fx.add({key(i), "r" + key(i).substr(1)}));
  EXPECT_EQ(st.group_count, 1);

  ASSERT_TRUE(fx.add({key(3), "new3"}));  // a full group: 1-5 stay, 6-10 move to blocks 3-4
  EXPECT_EQ(st.group_count, 2);
  EXPECT_EQ(st.group_tab(1, 2), 3);
  EXPECT_EQ(chain(fx), (std::vector<std::string>{"1:A001", "2:A002", "3:A003", "11:A003", "4:A004", "5:A005",
                                                 "6:A006", "7:A007", "8:A008", "9:A009", "10:A010"}));
  ASSERT_TRUE(fx.add({"A011", "r011"}));  // above every group key: the last group takes it
  ASSERT_TRUE(fx.save());
  const std::string ctl = fx.file("CUST.CTL");
  EXPECT_EQ(ctl.substr(0, ctl.find("\r\n")), " 4  12  2  10  13  12 ");
  EXPECT_EQ(ctl.substr(ctl.find("\r\n") + 2, 48),
            "    1    6    2A005     "
            "    3    6    0A011     ");
  const std::string ind = fx.file("CUST.IND");
  EXPECT_EQ(ind.substr(2 * 32, 6), int16_bytes(6) + "A006");  // block 3, slot 1
}

TEST(AddRecord, AnEqualKeyGoesDirectlyAfterTheEqualEntryTheSearchMeets) {
  ViewFixture fx({{4, true}, {2, true}}, 16, 10);
  fx.open();
  // SAME03 is above the last entry and is appended; SAME05 and SAME06 lie
  // between AAAA and ZZZZ, and the halving search meets SAME01 and SAME05.
  for (const char* v : {"SAME01", "AAAA02", "SAME03", "ZZZZ04", "SAME05", "SAME06"})
    ASSERT_TRUE(fx.add({std::string(v, 4), std::string(v + 4)}));
  EXPECT_EQ(chain(fx),
            (std::vector<std::string>{"2:AAAA02", "1:SAME01", "5:SAME05", "6:SAME06", "3:SAME03", "4:ZZZZ04"}));
}

TEST(AddRecord, ANewGroupTakesBlocksThatNoGroupUses) {
  ViewFixture fx({{4, true}}, 6, 4);  // 2 entries a block, 2 blocks a group
  fx.open();
  CommonState& st = fx.st();
  for (const char* k : {"A100", "A200", "A300", "A400", "A500", "A600", "A700"}) ASSERT_TRUE(fx.add({k}));
  ASSERT_EQ(st.group_count, 3);  // blocks 1-2, 3-4, 5-6
  ASSERT_TRUE(fx.remove(3));     // A300
  ASSERT_TRUE(fx.remove(4));     // A400: group 2 is empty and leaves; group 3 (blocks 5-6) moves to slot 2
  ASSERT_EQ(st.group_count, 2);
  ASSERT_EQ(st.group_tab(1, 2), 5);
  for (const char* k : {"A150", "A160", "A170"}) ASSERT_TRUE(fx.add({k}));  // splits group 1
  ASSERT_EQ(st.group_count, 3);
  EXPECT_EQ(st.group_tab(1, 3), 3);  // the freed blocks, not 5-6 of the live group
  ASSERT_TRUE(fx.save());

  fx.host().files().close_all();
  fx.read_header();
  fx.open();
  ASSERT_TRUE(fx.files->read_group_table());
  std::vector<std::string> keys;
  for (const std::string& e : chain(fx)) {
    const int id = std::stoi(e);
    keys.push_back(e.substr(e.find(':') + 1));
    EXPECT_EQ(fx.file("CUST.DAT").substr(static_cast<std::size_t>(id - 1) * 4, 4), keys.back());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"A100", "A150", "A160", "A170", "A200", "A500", "A600", "A700"}));
}

// The chain kept for the halving search follows the table: through splits
// in random key order (each add must find its group by it, so that the
// entries stay in key order along the chain), and when the next pointers
// are rewritten behind its back, as taking another index's table does.
TEST(FindGroup, TheKeptChainFollowsSplitsAndATableRewrittenElsewhere) {
  ViewFixture fx({{4, true}}, 10, 4);  // 2 entries a block, groups of 4
  fx.open();
  CommonState& st = fx.st();
  auto walk = [&] {
    std::vector<int> out;
    for (int g = 1; g >= 1 && out.size() < static_cast<std::size_t>(st.group_count); g = st.group_tab(3, g)) out.push_back(g);
    return out;
  };
  std::vector<std::string> keys;
  for (int i = 0; i < 60; ++i) keys.push_back(key((i * 37) % 61));
  for (const std::string& k : keys) {
    ASSERT_TRUE(fx.add({k}));
    ASSERT_EQ(fx.files->chain(), walk());
  }
  std::vector<std::string> texts;
  for (const std::string& e : chain(fx)) texts.push_back(e.substr(e.find(':') + 1));
  EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
  EXPECT_EQ(texts.size(), keys.size());

  // Groups 1, 3, 2: the next pointers change, the chain follows.
  ASSERT_TRUE(fx.files->write_back_group());
  TableImage t = table_image(st);
  t.groups.resize(3);
  t.group_count = 3;
  t.groups[0].next = 3;
  t.groups[2].next = 2;
  t.groups[1].next = 0;
  restore_table(st, t);
  EXPECT_EQ(fx.files->chain(), (std::vector<int>{1, 3, 2}));
  st.group_tab(3, 2) = 3;  // a loop: no chain
  EXPECT_TRUE(fx.files->chain().empty());
}

TEST(DeleteEntry, TheHighestRecordMovesIntoTheFreedIdUntilTheFileIsEmpty) {
  ViewFixture fx({{4, true}, {3, false}}, 16, 10);
  fx.open();
  CommonState& st = fx.st();
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(fx.add({key(i), "d0" + std::to_string(i)}));
  const std::size_t logged = fx.log().size();

  ASSERT_TRUE(fx.remove(3));
  EXPECT_EQ(fx.log().substr(logged), "DE 3 A003\r\nIN 5 A005\r\nIN 3 A005\r\n");
  EXPECT_EQ(st.last_id, 4);
  EXPECT_EQ(st.next_id, 5);
  EXPECT_EQ(fx.file("CUST.DAT").substr(2 * 7, 7), "A005d05");
  EXPECT_EQ(chain(fx), (std::vector<std::string>{"1:A001", "2:A002", "4:A004", "3:A005"}));

  const std::size_t before = fx.log().size();
  ASSERT_TRUE(fx.remove(4));  // the highest id: nothing moves
  EXPECT_EQ(fx.log().substr(before), "DE 4 A004\r\n");
  EXPECT_EQ(st.last_id, 3);

  for (int id = 3; id >= 1; --id) ASSERT_TRUE(fx.remove(id));
  EXPECT_EQ(st.next_id, 1);
  EXPECT_EQ(st.group_count, 0);
  EXPECT_EQ(st.loaded_group, -1);
  ASSERT_TRUE(fx.save());
  EXPECT_EQ(fx.file("CUST.CTL"), " 4  0  0  10  1  0 \r\n");

  // Data entry prepares group 1 of an empty file itself and inserts.
  st.group_count = 1;
  st.group_tab(1, 1) = 1;
  st.group_tab(2, 1) = 0;
  st.group_tab(3, 1) = 0;
  st.loaded_count = 0;
  fx.update->cur_group = 1;
  fx.update->beyond_last = 0;
  fx.values({"B001", "new"});
  fx.update->log_code = "AD";
  ASSERT_TRUE(fx.update->insert_entry());
  ASSERT_TRUE(fx.add({"B000", "new"}));
  EXPECT_EQ(chain(fx), (std::vector<std::string>{"2:B000", "1:B001"}));
  ASSERT_TRUE(fx.save());
  EXPECT_EQ(fx.file("CUST.IND").substr(0, 12), int16_bytes(2) + "B000" + int16_bytes(1) + "B001");
}

TEST(UpdateRecord, LogsIndexChangesAndMovesAChangedKeyKeepingTheId) {
  ViewFixture fx({{4, true}, {3, true}, {5, false}}, 16, 10);
  fx.open();
  CommonState& st = fx.st();
  ASSERT_TRUE(fx.add({"BBBB", "B01", "data1"}));
  ASSERT_TRUE(fx.add({"AAAA", "A02", "data2"}));
  ASSERT_TRUE(fx.add({"CCCC", "C03", "data3"}));
  st.ctl_dirty = 0;
  std::size_t seen = fx.log().size();
  auto new_lines = [&] {
    std::string l = fx.log().substr(seen);
    seen = fx.log().size();
    return l;
  };

  ASSERT_TRUE(fx.change(1, {"BBBB", "B01", "other"}));  // no indexed field changed
  EXPECT_EQ(new_lines(), "");
  EXPECT_EQ(st.ctl_dirty, 0);
  EXPECT_EQ(fx.file("CUST.DAT").substr(0, 12), "BBBBB01other");

  ASSERT_TRUE(fx.change(1, {"BBBB", "X01", "other"}));
  EXPECT_EQ(new_lines(), "UP 1 BBBBB01\r\nUP 1 BBBBX01\r\n");
  EXPECT_EQ(st.ctl_dirty, 1);

  ASSERT_TRUE(fx.change(1, {"DDDD", "X01", "other"}));  // the key moves the entry
  EXPECT_EQ(new_lines(), "UP 1 BBBBX01\r\nUP 1 DDDDX01\r\n");
  ASSERT_TRUE(fx.change(3, {"AAAB", "C03", "data3"}));  // the highest id moves too
  EXPECT_EQ(chain(fx), (std::vector<std::string>{"2:AAAAA02", "3:AAABC03", "1:DDDDX01"}));
  EXPECT_EQ(st.last_id, 3);
  EXPECT_EQ(st.next_id, 4);
  EXPECT_EQ(fx.file("CUST.DAT").substr(0, 12), "DDDDX01other");

  // A value shorter than its field fills the rest with blanks.
  ASSERT_TRUE(fx.change(2, {"AB", "A02", "data2"}));
  EXPECT_EQ(fx.file("CUST.DAT").substr(12, 12), "AB  A02data2");
  EXPECT_EQ(chain(fx)[1], "2:AB  A02");

  // A moved entry keeps the parts of its text that this screen does not show.
  st.field_attr(11, 2) = 0;
  ASSERT_TRUE(fx.change(2, {"ZZZZ", "???", "data2"}));
  EXPECT_EQ(chain(fx).back(), "2:ZZZZA02");
}

TEST(WriteBack, RewritesOnlyTheBlocksThatChanged) {
  ViewFixture fx({{4, true}, {3, true}}, 10, 6);  // 2 entries and 2 spare bytes a block, 3 blocks a group
  fx.open();
  CommonState& st = fx.st();
  for (int i = 1; i <= 6; ++i) ASSERT_TRUE(fx.add({key(i), "V0" + std::to_string(i)}));
  ASSERT_TRUE(fx.save());
  // Marks in the spare bytes of the three blocks tell which were rewritten.
  std::string ind = fx.file("CUST.IND");
  for (int b = 0; b < 3; ++b) ind.replace(static_cast<std::size_t>(b * 20 + 18), 2, "##");
  fx.put_file("CUST.IND", ind);

  ASSERT_TRUE(fx.change(3, {key(3), "NEW"}));  // entry 3 lies in block 2
  ASSERT_EQ(st.group_dirty, 1);
  ASSERT_TRUE(fx.files->write_back_group());
  ind = fx.file("CUST.IND");
  EXPECT_EQ(ind.substr(18, 2), "##");
  EXPECT_EQ(ind.substr(20, 20), int16_bytes(3) + "A003NEW" + int16_bytes(4) + "A004V04" + "  ");
  EXPECT_EQ(ind.substr(58, 2), "##");

  ASSERT_TRUE(fx.remove(6));  // the last entry: the lower count is enough
  EXPECT_EQ(st.group_dirty, 0);
}

// Inside a change a read of a block gives the page the change holds, not
// the disk's bytes: a group written back into the change and then back to
// what the disk holds must reach the file as the disk held it.
TEST(WriteBack, InsideAChangeComparesWithTheHeldPage) {
  ViewFixture fx({{4, true}, {3, true}}, 10, 6);
  fx.open();
  CommonState& st = fx.st();
  for (int i = 1; i <= 6; ++i) ASSERT_TRUE(fx.add({key(i), "V0" + std::to_string(i)}));
  ASSERT_TRUE(fx.save());
  const std::string before = fx.file("CUST.IND");
  ASSERT_EQ(st.loaded_group, 1);
  const Text old = st.entry_text(3);

  fx.files->begin_change();
  st.entry_text(3) = "A003NEW";
  st.group_dirty = 1;
  ASSERT_TRUE(fx.files->write_back_group());
  st.entry_text(3) = old;
  st.group_dirty = 1;
  ASSERT_TRUE(fx.files->write_back_group());
  ASSERT_TRUE(fx.files->commit_change());
  EXPECT_EQ(fx.file("CUST.IND"), before);
}

TEST(Renumber, ARecordTheIndexCannotFindStopsWithDeleteBug) {
  ViewFixture fx({{4, true}}, 16, 10, "x");
  fx.open();
  CommonState& st = fx.st();
  for (const char* k : {"AAAA", "BBBB", "CCCC"}) ASSERT_TRUE(fx.add({k}));
  st.dat_rec = "ZZZZ";  // record 3 no longer holds the key its entry holds
  ASSERT_TRUE(fx.files->write_data_record(3));
  EXPECT_FALSE(fx.remove(1));
  EXPECT_EQ(fx.message(), "47-DELETE BUG" + kPause);
  EXPECT_EQ(st.next_id, 4);
  EXPECT_EQ(st.last_id, 3);
}

TEST(DeleteEntry, AnEmptiedGroupThatNoGroupPointsToStopsWithUpdateBug) {
  ViewFixture fx({{4, true}}, 6, 4, "x");
  fx.open();
  CommonState& st = fx.st();
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(fx.add({key(i)}));  // groups A001-A002, A003-A005
  ASSERT_TRUE(fx.remove(5));
  ASSERT_TRUE(fx.remove(4));
  ASSERT_TRUE(fx.locate(3));
  st.group_tab(3, 1) = 0;  // the chain breaks in memory
  EXPECT_FALSE(fx.update->delete_entry());
  EXPECT_EQ(fx.message(), "47-UPDATE BUG" + kPause);
  EXPECT_EQ(st.group_count, 2);
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(StoreRecord, AnAlternateScreenWritesOnlyItsVisibleWrittenFieldsAndEmptyValuesKeepTheData) {
  // key, a written field, a field without the write mark, a hidden written one
  ViewFixture fx({{4, true}, {3, false}, {3, false}, {2, false}}, 16, 10);
  fx.open();
  CommonState& st = fx.st();
  ASSERT_TRUE(fx.add({"KEY1", "aaa", "bbb", "cc"}));
  EXPECT_EQ(fx.file("CUST.DAT"), "KEY1aaabbbcc");

  ASSERT_TRUE(fx.change(1, {"KEY1", "", "BBB", "CC"}));  // a master screen: an empty value is left out
  EXPECT_EQ(fx.file("CUST.DAT"), "KEY1aaaBBBCC");

  st.screen_kind = 1;
  st.field_attr(6, 2) = 2;
  st.field_attr(6, 3) = 0;
  st.field_attr(6, 4) = 2;
  st.field_attr(7, 4) = 3;
  ASSERT_TRUE(fx.change(1, {"KEY1", "xxx", "yyy", "zz"}));
  EXPECT_EQ(fx.file("CUST.DAT"), "KEY1xxxBBBCC");
}

}  // namespace
}  // namespace zel
