// Files of a view that are missing or damaged are never taken for an empty
// view, and an interrupted session's journal is replayed with one note.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "../monkey/view_check.h"
#include "storage_session.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// A home whose CUST view holds three records, written out whole.
void three_records(const fs::path& home) {
  make_storage_home(home);
  StorageSession s(home);
  ASSERT_TRUE(s.open());
  for (const char* key : {"20001", "20002", "20003"}) ASSERT_TRUE(s.add(key, "SALEM"));
  ASSERT_TRUE(s.end_entry());
}

bool showed(const StorageSession& s, const std::string& text) {
  for (const std::string& row : s.shown())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(DamagedFiles, AreRefusedWithAMessageNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& b)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"control file removed", [](const fs::path& b) { fs::remove(b / "CUST.CTL"); }, "62-B:CUST.CTL IS MISSING"},
      {"control file emptied", [](const fs::path& b) { put(b / "CUST.CTL", ""); }, "63-B:CUST.CTL IS DAMAGED"},
      {"control file a directory",
       [](const fs::path& b) {
         fs::remove(b / "CUST.CTL");
         fs::create_directory(b / "CUST.CTL");
       },
       "63-B:CUST.CTL IS DAMAGED"},
      {"record count disagrees with last id",
       [](const fs::path& b) {
         std::string ctl = file_bytes(b / "CUST.CTL");
         const std::size_t eol = ctl.find('\r');
         put(b / "CUST.CTL", ctl.substr(0, eol - 2) + "2 " + ctl.substr(eol));
       },
       "63-B:CUST.CTL IS DAMAGED"},
      {"data file shorter than its records", [](const fs::path& b) { fs::resize_file(b / "CUST.DAT", 10); },
       "63-B:CUST.DAT IS DAMAGED"},
      {"data file removed", [](const fs::path& b) { fs::remove(b / "CUST.DAT"); }, "62-B:CUST.DAT IS MISSING"},
      {"index file removed", [](const fs::path& b) { fs::remove(b / "CUST.IND"); }, "62-B:CUST.IND IS MISSING"},
      {"journal a directory", [](const fs::path& b) { fs::create_directory(b / "CUST.JNL"); },
       "63-B:CUST.JNL IS DAMAGED"},
      {"screen file a directory",
       [](const fs::path& b) {
         fs::remove(b / "CUST.SCR");
         fs::create_directory(b / "CUST.SCR");
       },
       "63-B:CUST.SCR IS DAMAGED"},
  };
  for (const Case& c : cases) {
    TempHome home;
    three_records(home.path());
    c.damage(home.path() / "B");
    StorageSession s(home.path());
    EXPECT_FALSE(s.open()) << c.what;
    EXPECT_TRUE(showed(s, c.message)) << c.what << ": " << (s.shown().empty() ? "" : s.shown().back());
    // Nothing was written over: the damage is still there to be mended.
    EXPECT_FALSE(fs::exists(home.path() / "B" / "CUST.CTL$")) << c.what;
  }
}

TEST(DamagedFiles, AnUnreadableControlFileIsDamaged) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempHome home;
  three_records(home.path());
  ::chmod((home.path() / "B" / "CUST.CTL").c_str(), 0);
  StorageSession s(home.path());
  EXPECT_FALSE(s.open());
  EXPECT_TRUE(showed(s, "63-B:CUST.CTL IS DAMAGED"));
}

TEST(Recovery, AnInterruptedSessionIsReplayedWithOneNote) {
  TempHome home;
  three_records(home.path());
  {
    // Two changes acknowledged, then the session ends without ending the
    // entry, as a kill ends it.
    StorageSession s(home.path());
    ASSERT_TRUE(s.open());
    ASSERT_TRUE(s.add("20004", "EUGENE"));
    ASSERT_TRUE(s.remove("20001"));
    ASSERT_TRUE(fs::exists(home.path() / "B" / "CUST.JNL"));
  }
  StorageSession s(home.path());
  ASSERT_TRUE(s.open());
  EXPECT_TRUE(showed(s, "61-NOTE: 2 CHANGES TO B:CUST RECOVERED"));
  EXPECT_FALSE(fs::exists(home.path() / "B" / "CUST.JNL"));
  const Records r = s.stored();
  EXPECT_EQ(r.size(), 3u);
  EXPECT_EQ(r.count("20001"), 0u);
  EXPECT_EQ(r.count("20004"), 1u);
  EXPECT_TRUE(view_problems(home.path(), "CUST").empty());
}

TEST(Recovery, AJournalCutShortBeforeItsFirstChangeIsDropped) {
  TempHome home;
  three_records(home.path());
  put(home.path() / "B" / "CUST.JNL", "B\x40");  // a base record cut short
  StorageSession s(home.path());
  ASSERT_TRUE(s.open());
  EXPECT_FALSE(showed(s, "61-"));
  EXPECT_FALSE(fs::exists(home.path() / "B" / "CUST.JNL"));
  EXPECT_EQ(s.stored().size(), 3u);
}

TEST(Recovery, AJournalOfAnotherRecordLengthIsRefused) {
  TempHome home;
  three_records(home.path());
  {
    StorageSession s(home.path());
    ASSERT_TRUE(s.open());
    ASSERT_TRUE(s.add("20004", "EUGENE"));
  }
  // The screen file changed its record length since the journal was written.
  std::string scr = file_bytes(home.path() / "B" / "CUST.SCR");
  const std::size_t at = scr.find("\"NAME:");
  ASSERT_NE(at, std::string::npos);
  put(home.path() / "B" / "CUST.SCR", scr.replace(scr.rfind("5,4,24,", at), 7, "5,4,25,"));
  StorageSession s(home.path());
  EXPECT_FALSE(s.open());
  EXPECT_TRUE(showed(s, "06-CANNOT READ B:CUST FROM DRIVE B:"));
  EXPECT_TRUE(fs::exists(home.path() / "B" / "CUST.JNL"));  // kept for the mending
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// An index that does not hold the records its control file counts (a
// kill of an earlier zel left new blocks under an old control file) is
// built again from the data file; an index beside a data file of another
// record length is left alone.
TEST(Recovery, AnIndexThatDisagreesIsRebuiltFromTheDataFile) {
  TempHome home;
  three_records(home.path());
  const fs::path ind = home.path() / "B" / "CUST.IND";
  const std::string garbage(file_bytes(ind).size(), 'X');
  put(ind, garbage);
  {
    StorageSession s(home.path());
    ASSERT_TRUE(s.open());
    EXPECT_TRUE(showed(s, "61-NOTE: INDEX OF B:CUST REBUILT FROM ITS DATA FILE"));
    EXPECT_EQ(s.stored().size(), 3u);
    EXPECT_TRUE(s.add("20000", "FIRST"));
    EXPECT_TRUE(s.end_entry());
  }
  EXPECT_TRUE(view_problems(home.path(), "CUST").empty());

  put(ind, garbage);
  const fs::path dat = home.path() / "B" / "CUST.DAT";
  put(dat, file_bytes(dat) + "?");  // no longer whole records
  StorageSession s(home.path());
  EXPECT_FALSE(s.open());
  EXPECT_TRUE(showed(s, "06-CANNOT READ B:CUST FROM DRIVE B:"));
  EXPECT_EQ(file_bytes(ind), garbage);
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// One change that empties a group (which leaves the table) and splits
// another (which joins it), so that the group count ends as it began: the
// journal must still hold every table slot that moved.
TEST(Recovery, AChangeThatDropsOneGroupAndSplitsAnotherIsReplayedWhole) {
  TempHome home;
  make_storage_home(home.path());
  Records model;
  {
    StorageSession s(home.path());
    ASSERT_TRUE(s.open(4));
    // Groups of 4: [20010 20020] [20030 20040] [20050 20060] [20070 .. 20100].
    for (int n = 1; n <= 10; ++n) ASSERT_TRUE(s.add(std::to_string(20000 + 10 * n), "C"));
    ASSERT_TRUE(s.add("20031", "C"));
    ASSERT_TRUE(s.add("20032", "C"));  // the second group is full
    ASSERT_TRUE(s.remove("20010"));    // the first keeps 20020 alone
    const int groups = s.st().group_count;
    // 20020 leaves the first group (which leaves the table, the groups
    // after it move down) for the full second one (which splits).
    ASSERT_TRUE(s.change("20020", "20035", "MOVED"));
    EXPECT_EQ(s.st().group_count, groups);
    model = s.stored();
  }
  StorageSession s(home.path());
  ASSERT_TRUE(s.open(4));
  EXPECT_TRUE(showed(s, "61-NOTE:"));
  EXPECT_FALSE(showed(s, "REBUILT"));
  EXPECT_EQ(s.stored(), model);
  EXPECT_TRUE(view_problems(home.path(), "CUST").empty());
}

}  // namespace
}  // namespace zel
