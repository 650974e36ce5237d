/*
 * Checks the two files of a sorted view: INDEX.SRT, with blocks of record numbers and keys, and
 * CONTROL.SRT, with the table that chains groups of those blocks into key order. The fixture sizes
 * the geometry from the state, opens the index and writes seven groups whose chain order differs
 * from their order on disk. The tests then store the control table, read it back and walk the
 * chain, or damage the file and expect a refusal that leaves the state untouched.
 */
#include "shared/views/sort_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shared/state/convert.h"
#include "test_host.h"

namespace zel {
namespace {

// Binary mode keeps every CR and LF as stored, which the byte comparisons and offsets below rely
// on.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates first, so a short damaged file has no tail of the previous one.
void spill(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// An entry is a two-byte record number plus the key, and a word is two bytes. Key 10 in 256 words
// gives 512 / 12 = 42 entries to a block, so 40 fit in one; key 3 in 64 words gives 128 / 5 = 25,
// so 40 need two blocks. A 602-byte entry exceeds the 512-byte block, and the geometry is
// unusable.
TEST(SortFiles, Geometry) {
  struct Case { int key, words, cap, width, per_block, blocks; };
  for (Case c : {Case{10, 256, 40, 12, 42, 1}, Case{3, 64, 40, 5, 25, 2}, Case{300, 256, 40, 302, 1, 40},
                 Case{600, 256, 40, 602, 0, 0}}) {
    const SortGeometry g = sort_geometry(c.key, c.words, c.cap);
    EXPECT_EQ(g.entry_width, c.width);
    EXPECT_EQ(g.entries_per_block, c.per_block);
    EXPECT_EQ(g.blocks_per_group, c.blocks);
    EXPECT_EQ(g.usable(), c.per_block > 0);
  }
}

// Seven groups, chained 1 3 5 7 2 4 6, of four entries each with 10-byte
// keys, 2 entries to a 32-byte block: every group owns two blocks.
struct SevenGroups : ::testing::Test {
  // The spare blanks answer any message that waits for a key, so an unexpected one fails a check
  // instead of running out of keys.
  TestHost t{std::string(40, ' ')};
  SortControl c;
  SortGeometry geo;
  std::vector<int> order;  // the record numbers in chain order

  void SetUp() override {
    CommonState& s = t.state();
    s.block_words = 16;
    s.sort_key_len = 10;
    s.group_capacity = 4;
    // Must follow the three assignments above, because it computes from them: 32 / 12 gives 2
    // entries to a block, and 4 entries need 2 blocks.
    geo = sort_geometry(s);
    ASSERT_EQ(geo.blocks_per_group, 2);
    c.key_len = 10;
    c.last_id = 28;
    c.capacity = 4;
    c.entries_plus_one = 29;
    c.record_count = 28;
    const int chain[] = {1, 3, 5, 7, 2, 4, 6};
    c.groups.resize(7);
    ASSERT_EQ(open_sort_index(t.host()), FileError::none);
    for (int k = 0; k < 7; ++k) {
      const int g = chain[k];
      SortGroup& grp = c.groups[static_cast<std::size_t>(g - 1)];
      // Blocks count from 1 and follow the group number, not the chain: group 3 owns blocks 5 and
      // 6 although it is second in the chain.
      grp.first_block = (g - 1) * 2 + 1;
      grp.count = 4;
      // Zero ends the chain.
      grp.next = k + 1 < 7 ? chain[k + 1] : 0;
      std::vector<SortEntry> entries;
      for (int i = 1; i <= 4; ++i) {
        // Runs from 28 for the first key down to 1 for the last, so a reader returning records in
        // number order would be caught.
        const int rec = 28 - (4 * k + i) + 1;  // descending record numbers
        entries.push_back({static_cast<std::int16_t>(rec), "KEY" + std::to_string(100 + 4 * k + i)});
        order.push_back(rec);
      }
      // The table holds each group's last key, padded to the full key length.
      grp.key = entries.back().key;
      grp.key.resize(10, ' ');
      ASSERT_TRUE(write_sort_group(t.host(), geo, grp.first_block, entries));
    }
  }
  std::filesystem::path control_path() { return t.home().path() / "C" / "CONTROL.SRT"; }
};

TEST_F(SevenGroups, ControlFileByteForByte) {
  ASSERT_TRUE(write_sort_control(t.host(), c));
  const std::string bytes = slurp(control_path());
  // Key length, last id, number of groups, capacity, entries plus one and record count, each with
  // a blank on both sides.
  std::string want = " 10  28  7  4  29  28 \r\n";
  // A table line holds five groups of 24 characters: three numbers of five columns, then nine
  // characters of the key. Groups 6 and 7 go to the second line.
  std::string line1(120, ' '), line2(120, ' ');
  auto put = [](std::string& line, int j, int first, int count, int next, const std::string& key) {
    auto col = [&](int at, int v) {
      std::string d = std::to_string(v);
      // Right-aligns the number in its five columns: 13 at offset 0 lands on characters 3 and 4.
      line.replace(static_cast<std::size_t>(at + 5) - d.size(), d.size(), d);
    };
    col(24 * j, first);
    col(24 * j + 5, count);
    col(24 * j + 10, next);
    line.replace(static_cast<std::size_t>(24 * j + 15), 9, key.substr(0, 9));
  };
  for (int g = 1; g <= 7; ++g) {
    const SortGroup& grp = c.groups[static_cast<std::size_t>(g - 1)];
    put(g <= 5 ? line1 : line2, (g - 1) % 5, grp.first_block, grp.count, grp.next, grp.key);
  }
  want += line1 + "\r\n" + line2 + "\r\n";
  EXPECT_EQ(bytes, want);
  EXPECT_EQ(line2.find_first_not_of(' ', 48), std::string::npos);  // blank after character 48
  // The file with the $ suffix must be gone after a successful store.
  EXPECT_FALSE(file_exists(t.host().drives(), "C:CONTROL.SRT$"));

  // INDEX.SRT: slot 2 of group 1's first block holds record 27 and its key.
  const std::string index = slurp(t.home().path() / "C" / "INDEX.SRT");
  ASSERT_GE(index.size(), 32u);
  // Slot 1 takes bytes 0 to 11 of the block, so slot 2 starts at 12 with its record number and at
  // 14 with its key; the 8 bytes left after two slots are blank.
  EXPECT_EQ(bytes_int16(index.substr(12, 2)), 27);
  EXPECT_EQ(index.substr(14, 10), "KEY102    ");
  EXPECT_EQ(index.substr(24, 8), std::string(8, ' '));
}

TEST_F(SevenGroups, ReadsBackInChainOrderFromAnyPosition) {
  ASSERT_TRUE(write_sort_control(t.host(), c));
  CommonState& s = t.state();
  // Cleared so that the values checked below can only have come from the file.
  s.sort_key_len = 0;
  s.last_id = 0;
  SortControl read;
  ASSERT_TRUE(read_sort_control(t.host(), read));
  EXPECT_EQ(s.sort_key_len, 10);
  EXPECT_EQ(s.last_id, 28);
  EXPECT_EQ(s.group_capacity, 4);
  EXPECT_EQ(s.record_count, 28);
  ASSERT_EQ(read.groups.size(), 7u);
  // Covers the first entry, the last of a group, the first of the next group and a place close to
  // the end.
  for (int start : {1, 4, 5, 27}) {
    s.browse_pos = static_cast<std::int16_t>(start);
    SortedReader r(t.host(), read);
    std::vector<int> got;
    for (int rec; (rec = r.next()) != 0;) got.push_back(rec);
    EXPECT_EQ(got, std::vector<int>(order.begin() + start - 1, order.end())) << start;
    // After the last record the position rests one past the 28 entries.
    EXPECT_EQ(s.browse_pos, 29);
  }
}

TEST_F(SevenGroups, RecordBeyondTheDataFileIsBadData) {
  c.last_id = 20;  // entries name records up to 28
  SortedReader r(t.host(), c);
  t.state().browse_pos = 1;
  // The first key belongs to record 28, above last_id. read_error() stays false, which separates
  // bad data from a failed read.
  EXPECT_EQ(r.next(), -1);  // record 28
  EXPECT_FALSE(r.read_error());
}

// Every damage reads as 59 and leaves the state alone.
TEST_F(SevenGroups, DamagedControlFilesAreRefused) {
  ASSERT_TRUE(write_sort_control(t.host(), c));
  const std::string good = slurp(control_path());
  const std::size_t line2 = good.find('\n') + 1;
  // Overwrites in place, so the file keeps its length and only the chosen field is wrong.
  auto with = [&](std::size_t at, const std::string& s) {
    std::string b = good;
    b.replace(at, s.size(), s);
    return b;
  };
  // Each entry breaks one rule of the table. A next of 9 exceeds the 7 groups, a count of 3 makes
  // the total 27 instead of 28, first block 99 lies past the 14 blocks of the index, and giving
  // group 2 first block 2 overlaps group 1, which owns 1 and 2.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"header only", good.substr(0, line2)},
      {"five numbers", " 10  28  7  4  29 \r\n" + good.substr(line2)},
      {"letters", with(1, "1X")},
      {"short table", good.substr(0, good.rfind('\r', good.size() - 3) + 2)},
      {"loop", with(line2 + 24 * 6 + 10, "    5")},                 // group 7 points back to 5
      {"next out of range", with(line2 + 10, "    9")},
      {"count above capacity", with(line2 + 5, "    5")},
      {"counts disagree", with(line2 + 5, "    3")},
      {"beyond the index", with(line2, "   99")},
      {"shared blocks", with(line2 + 24, "    2")},
      {"garbled column", with(line2 + 7, "x")},
  };
  for (const auto& [what, bytes] : cases) {
    spill(control_path(), bytes);
    t.keys(" ");
    // Differs from the 10 in the file, so a header applied before the table was checked would
    // show.
    t.state().sort_key_len = 3;
    SortControl read;
    EXPECT_FALSE(read_sort_control(t.host(), read)) << what;
    EXPECT_EQ(t.row(22).substr(1, 33), "59-CANNOT READ FILE C:CONTROL, PR") << what;
    EXPECT_EQ(t.state().sort_key_len, 3) << what;
    // A refusal must also close the file, or its slot would stay occupied for the next case.
    EXPECT_FALSE(t.host().files().is_open(sort_slot::kControl)) << what;
  }
}

TEST_F(SevenGroups, AFailedWriteKeepsTheOldControlFile) {
  ASSERT_TRUE(write_sort_control(t.host(), c));
  const std::string good = slurp(control_path());
  // The failure comes while the table is being formatted, when a good control file already exists;
  // that file must survive byte for byte.
  c.groups[0].first_block = 123456;  // no room in five columns
  t.keys(" ");
  EXPECT_FALSE(write_sort_control(t.host(), c));
  EXPECT_EQ(t.row(22).substr(1, 34), "60-CANNOT STORE FILE C:CONTROL, PR");
  EXPECT_EQ(slurp(control_path()), good);
}

}  // namespace
}  // namespace zel
