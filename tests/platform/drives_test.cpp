#include "platform/drives.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_home.h"

namespace zel {
namespace {

TEST(Drives, RefusesEveryBadNameAndTouchesNothing) {
  TempHome home;
  Drives d(home.path());
  for (const char* bad : {"C:", "", "C:..", "C:A/B", "C:A\\B", "C:..\\X", "..", "C:X\x01Y", "C:X\x7f",
                          "1:FILE", "C:A:B", "C:.", "/etc/passwd", "C:X\nY"}) {
    std::filesystem::path p;
    EXPECT_EQ(d.resolve(bad, p), FileError::bad_name) << bad;
    EXPECT_FALSE(valid_file_name(bad)) << bad;
    EXPECT_EQ(delete_file(d, bad), FileError::bad_name) << bad;
  }
}

TEST(Drives, FindsNamesWithoutCaseAndCreatesThemUpperCase) {
  TempHome home;
  Drives d(home.path());
  std::filesystem::create_directories(home.path() / "B");
  std::ofstream(home.path() / "B" / "cust.dat") << "x";
  std::filesystem::path p;
  ASSERT_EQ(d.resolve("b:CUST.DAT", p), FileError::none);
  EXPECT_EQ(p.filename(), "cust.dat");
  ASSERT_EQ(d.resolve("B:new.ind", p), FileError::none);
  EXPECT_EQ(p.filename(), "NEW.IND");
  EXPECT_EQ(d.resolve("Q:X", p), FileError::no_drive);
  ASSERT_EQ(d.resolve("SCREEN.ADM", p), FileError::no_drive);  // default drive C has no directory yet
  EXPECT_TRUE(file_exists(d, "B:Cust.Dat"));
  EXPECT_EQ(delete_file(d, "B:CUST.DAT"), FileError::none);
  EXPECT_EQ(delete_file(d, "B:CUST.DAT"), FileError::not_found);
}

}  // namespace
}  // namespace zel
