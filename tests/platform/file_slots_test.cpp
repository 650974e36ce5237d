/*
 * Works numbered file slots on real files in a temporary home, both as fixed-length records and as
 * text read by line or by item. A slot is opened first; then a record goes out by filling buffer
 * and calling put, and comes in by calling get and looking at buffer. Record numbers start at 1.
 * The random test repeats each write and cut on a string in memory, and that string then predicts
 * what every read must give.
 */
#include "platform/file_slots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "temp_home.h"

namespace zel {
namespace {

std::string read_file(const std::filesystem::path& p) {
  // Binary mode keeps carriage returns and zero bytes as they are on disk, which the comparisons
  // depend on.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FileSlots, ManyRecordsReadInOneGoStopAtTheEndOfTheFile) {
  TempHome home;
  home.drive('B');
  Drives d(home.path());
  FileSlots f(d);
  ASSERT_EQ(f.open_random(3, "B:CUST.DAT", 3), FileError::none);
  for (const char* r : {"abc", "def", "ghi"}) {
    f.buffer(3) = r;
    // The first letter picks the record number: abc is 1, def is 2 and ghi is 3, so the file holds
    // abcdefghi.
    ASSERT_EQ(f.put(3, r[0] == 'a' ? 1 : r[0] == 'd' ? 2 : 3), FileError::none);
  }
  f.buffer(3) = "xyz";
  std::string out;
  EXPECT_EQ(f.read_records(3, 2, 2, out), FileError::none);
  EXPECT_EQ(out, "defghi");
  // Records 2 to 6 are asked for and only 2 and 3 exist: the result is beyond_end, yet out holds
  // those two, without the text of the earlier call in front.
  EXPECT_EQ(f.read_records(3, 2, 5, out), FileError::beyond_end);
  EXPECT_EQ(out, "defghi");
  EXPECT_EQ(f.buffer(3), "xyz");  // the buffer stays
  EXPECT_EQ(f.read_records(3, 0, 1, out), FileError::bad_record);
  EXPECT_EQ(f.read_records(4, 1, 1, out), FileError::not_open);
}

// The read cache against a model of the file: records read through two
// slots on the same file (one writes, both read), with writes past the end
// (a gap of zero bytes), cuts, records that span two cache blocks, and a
// file larger than the cache read at random and in file order.
TEST(FileSlots, ReadsThroughTheCacheSeeEveryWriteOfEitherSlot) {
  TempHome home;
  home.drive('B');
  Drives d(home.path());
  FileSlots f(d);
  constexpr int kLen = 100;  // records cross the 64 KiB block edges
  ASSERT_EQ(f.open_random(3, "B:CUST.DAT", kLen), FileError::none);
  ASSERT_EQ(f.open_random(4, "B:CUST.DAT", kLen), FileError::none);
  const long most = static_cast<long>(BlockCache::kBlockBytes * (BlockCache::kMostBlocks + 8) / kLen);
  std::string model;
  // The fixed seed gives the same steps on each run, so a failing step number can be reproduced.
  std::mt19937 rng(5);
  auto record_of = [&](long r) {
    std::string out(kLen, '\0');
    const auto at = static_cast<std::size_t>((r - 1) * kLen);
    // Bytes past the end stay zero. With 250 bytes in the model, record 3 starts at 200: 50 bytes
    // are copied and 50 zeros remain.
    if (at < model.size()) out.replace(0, std::min<std::size_t>(kLen, model.size() - at), model, at, kLen);
    return out;
  };
  long sequential = 1;
  for (int step = 0; step < 20000; ++step) {
    // Out of 100 values, 10 write, 1 cuts the file, 49 read the next record in file order and 40
    // read a random one.
    const int what = static_cast<int>(rng() % 100);
    const int slot = rng() % 2 == 0 ? 3 : 4;
    long r = 1 + static_cast<long>(rng() % static_cast<unsigned>(most));
    if (what < 10) {
      std::string bytes(kLen, static_cast<char>('a' + rng() % 26));
      f.buffer(slot) = bytes;
      ASSERT_EQ(f.put(slot, r), FileError::none);
      const auto at = static_cast<std::size_t>((r - 1) * kLen);
      if (model.size() < at + kLen) model.resize(at + kLen, '\0');
      model.replace(at, kLen, bytes);
    } else if (what < 11) {
      // The + 1 lets a cut keep the whole file, and avoids a division by zero while the model is
      // empty.
      const auto cut = static_cast<std::size_t>(rng() % (model.size() + 1));
      ASSERT_EQ(f.truncate(slot, static_cast<long>(cut)), FileError::none);
      model.resize(cut);
    } else {
      if (what < 60) r = sequential = sequential % most + 1;  // a pass in file order
      const FileError e = f.get(slot, r);
      // A record counts as read only if its last byte is in the file. One that is cut short gives
      // beyond_end, but the buffer must still hold the bytes that are there, filled up with zeros.
      const bool whole = static_cast<std::size_t>(r * kLen) <= model.size();
      ASSERT_EQ(e, whole ? FileError::none : FileError::beyond_end) << "step " << step << " record " << r;
      ASSERT_EQ(f.buffer(slot), record_of(r)) << "step " << step << " record " << r;
    }
  }
}

TEST(FileSlots, RandomRecordsReadBackAndUnwrittenOnesAreZeroBytes) {
  TempHome home;
  home.drive('B');
  Drives d(home.path());
  FileSlots f(d);
  ASSERT_EQ(f.open_random(3, "B:CUST.DAT", 4), FileError::none);
  // A newly opened slot has a buffer of spaces, unlike a record that was never written, which
  // reads as zero bytes.
  EXPECT_EQ(f.buffer(3), "    ");
  f.buffer(3) = "abcd";
  ASSERT_EQ(f.put(3, 2), FileError::none);
  // Putting record 2 first makes the file 8 bytes long: 4 for the gap of record 1 and 4 of data.
  EXPECT_EQ(f.length(3), 8);
  EXPECT_EQ(f.get(3, 2), FileError::none);
  EXPECT_EQ(f.buffer(3), "abcd");
  EXPECT_EQ(f.get(3, 1), FileError::none);
  EXPECT_EQ(f.buffer(3), std::string(4, '\0'));  // never written
  EXPECT_EQ(f.get(3, 3), FileError::beyond_end);
  EXPECT_EQ(f.buffer(3), std::string(4, '\0'));
  EXPECT_EQ(f.get(3, 0), FileError::bad_record);
  EXPECT_EQ(f.get(4, 1), FileError::not_open);
  EXPECT_EQ(f.open_random(FileSlots::kSlots + 1, "B:X", 4), FileError::not_open);
  // With false as the last argument a missing file is an error and must not be created.
  EXPECT_EQ(f.open_random(4, "B:NONE.DAT", 4, false), FileError::not_found);
  EXPECT_FALSE(file_exists(d, "B:NONE.DAT"));
  f.close(3);
  EXPECT_FALSE(f.is_open(3));
  EXPECT_EQ(read_file(home.path() / "B" / "CUST.DAT").substr(4), "abcd");
}

TEST(FileSlots, TextIsWrittenWithCrLfAndReadWithEitherLineEndAndEndMark) {
  TempHome home;
  home.drive('C');
  Drives d(home.path());
  FileSlots f(d);
  ASSERT_EQ(f.open_output(2, "C:LOG.TXT"), FileError::none);
  ASSERT_EQ(f.write_line(2, "one"), FileError::none);
  ASSERT_EQ(f.write(2, "tw"), FileError::none);
  ASSERT_EQ(f.write_line(2, "o"), FileError::none);
  f.close(2);
  ASSERT_EQ(f.open_append(2, "C:LOG.TXT"), FileError::none);
  ASSERT_EQ(f.write_line(2, "three"), FileError::none);
  f.close(2);
  EXPECT_EQ(read_file(home.path() / "C" / "LOG.TXT"), "one\r\ntwo\r\nthree\r\n");

  // The byte 0x1A ends the text, so the word after it is not read; c counts as a line although no
  // line end follows it.
  std::ofstream(home.path() / "C" / "MIX.TXT", std::ios::binary) << "a\nb\r\nc\x1aignored";
  ASSERT_EQ(f.open_input(4, "C:mix.txt"), FileError::none);
  std::string line;
  std::vector<std::string> lines;
  while (!f.eof(4) && f.read_line(4, line) == FileError::none) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(f.read_line(4, line), FileError::beyond_end);
  EXPECT_EQ(f.open_input(4, "C:NONE.TXT"), FileError::not_found);
}

TEST(FileSlots, ItemsSplitAtCommasAndLineEndsWithQuotes) {
  TempHome home;
  home.drive('C');
  Drives d(home.path());
  FileSlots f(d);
  std::ofstream(home.path() / "C" / "ITEMS.TXT", std::ios::binary)
      << " 12 , 7,\"A, B\" ,\"quoted\"tail,last  \r\n\"\",  x y \n\"open";
  ASSERT_EQ(f.open_input(4, "C:ITEMS.TXT"), FileError::none);
  std::vector<std::string> items;
  std::string item;
  while (!f.eof(4) && f.read_item(4, item) == FileError::none) items.push_back(item);
  // Blanks around an unquoted item go, those inside stay. Quotes protect the comma in A, B; the
  // text between a closing quote and the next comma is dropped, an empty pair gives an empty item,
  // and an unclosed quote runs to the end of the file.
  EXPECT_EQ(items, (std::vector<std::string>{"12", "7", "A, B", "quoted", "last", "", "x y", "open"}));
}

}  // namespace
}  // namespace zel
