/*
 * Resolves names such as B:CUST.DAT against temporary homes and checks the path and the error that
 * come back. The same Drives object is then handed to file_exists, delete_file and rename_file,
 * which have to treat a name as resolve does. The link test also gathers refused names through a
 * callback and looks at the files outside the home afterwards, since an error code alone does not
 * show that nothing was touched.
 */
#include "platform/drives.h"
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "temp_home.h"

namespace zel {
namespace {

TEST(Drives, RefusesEveryBadNameAndTouchesNothing) {
  TempHome home;
  Drives d(home.path());
  // The escape \x01 ends before Y because Y is no hex digit; a letter from A to F there would
  // become part of the escape.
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
  // Drive B exists but holds no such file: resolve still succeeds and gives the path to create,
  // while delete_file reports not_found for a missing file.
  ASSERT_EQ(d.resolve("B:new.ind", p), FileError::none);
  EXPECT_EQ(p.filename(), "NEW.IND");
  EXPECT_EQ(d.resolve("Q:X", p), FileError::no_drive);
  ASSERT_EQ(d.resolve("SCREEN.ADM", p), FileError::no_drive);  // default drive C has no directory yet
  EXPECT_TRUE(file_exists(d, "B:Cust.Dat"));
  EXPECT_EQ(delete_file(d, "B:CUST.DAT"), FileError::none);
  EXPECT_EQ(delete_file(d, "B:CUST.DAT"), FileError::not_found);
}

// Links that stay in the home or lead into a mapped drive are followed;
// links out of both are refused, also a dangling one (creating the file
// would follow it), a chain of links and a drive directory that is a link.
TEST(Drives, RefusesLinksThatLeadOutOfTheHomeAndTheMappedDrives) {
  namespace fs = std::filesystem;
  TempHome dir;
  const fs::path home = dir.path() / "home";
  const fs::path outside = dir.path() / "outside";
  const fs::path mapped = dir.path() / "mapped";
  for (const fs::path& p : {home / "B", home / "C", outside, mapped}) fs::create_directories(p);
  std::ofstream(home / "C" / "REAL.DAT") << "x";
  std::ofstream(outside / "SECRET") << "x";
  std::ofstream(mapped / "M.DAT") << "x";
  fs::create_symlink("../C/REAL.DAT", home / "B" / "INSIDE.DAT");
  fs::create_symlink(mapped / "M.DAT", home / "B" / "MAPPED.DAT");
  fs::create_symlink(outside / "SECRET", home / "B" / "OUT.DAT");
  // A relative target counts from the directory of the link: from home/B, ../C stays in the home
  // and ../../outside leaves it.
  fs::create_symlink("../../outside/SECRET", home / "B" / "RELOUT.DAT");
  fs::create_symlink(outside / "NEW", home / "B" / "DANGLING.DAT");
  fs::create_symlink("OUT.DAT", home / "B" / "CHAIN.DAT");
  // This link points at itself, so it never reaches a file; it has to end in a refusal, not in
  // endless following.
  fs::create_symlink("LOOP.DAT", home / "B" / "LOOP.DAT");
  fs::create_directory_symlink(outside, home / "D");
  fs::create_directory_symlink(mapped, home / "E");

  Drives d(home);
  d.map('M', mapped);
  std::vector<std::string> told;
  d.on_link_refused([&](std::string_view name, const fs::path&) { told.emplace_back(name); });
  struct Case {
    const char* name;
    FileError want;
  };
  for (Case c : {Case{"B:INSIDE.DAT", FileError::none}, Case{"B:inside.dat", FileError::none},
                 Case{"B:MAPPED.DAT", FileError::none}, Case{"M:M.DAT", FileError::none},
                 Case{"B:OUT.DAT", FileError::outside_home}, Case{"B:relout.dat", FileError::outside_home},
                 Case{"B:DANGLING.DAT", FileError::outside_home}, Case{"B:CHAIN.DAT", FileError::outside_home},
                 Case{"B:LOOP.DAT", FileError::outside_home}, Case{"D:SECRET", FileError::outside_home},
                 Case{"D:NEW.DAT", FileError::outside_home}, Case{"E:M.DAT", FileError::none}}) {
    fs::path p;
    EXPECT_EQ(d.resolve(c.name, p), c.want) << c.name;
  }
  // One entry for each refusal, in the order of the cases and spelled as the caller wrote it,
  // hence the lower-case relout.dat. Compared here because the calls below meet refused links
  // again.
  EXPECT_EQ(told, (std::vector<std::string>{"B:OUT.DAT", "B:relout.dat", "B:DANGLING.DAT", "B:CHAIN.DAT",
                                            "B:LOOP.DAT", "D:SECRET", "D:NEW.DAT"}));
  EXPECT_FALSE(file_exists(d, "B:OUT.DAT"));
  EXPECT_EQ(delete_file(d, "B:OUT.DAT"), FileError::outside_home);
  EXPECT_EQ(rename_file(d, "C:REAL.DAT", "B:DANGLING.DAT"), FileError::outside_home);
  EXPECT_TRUE(fs::exists(outside / "SECRET"));
  EXPECT_FALSE(fs::exists(outside / "NEW"));

  // A print file of the home is not appended to through a link either.
  Printers printers(home);
  fs::create_directories(home / "print");
  fs::create_symlink(outside / "SECRET", home / "print" / "LPT1.prn");
  EXPECT_EQ(printers.open("LPT1:"), FileError::outside_home);
  // LPT2 has no link in its place and opens, so the refusal above is due to the link and not to
  // the print directory.
  ASSERT_EQ(printers.open("LPT2:"), FileError::none);
  printers.close();
  // SECRET was written with one byte; anything appended through the link would make it longer.
  EXPECT_EQ(std::filesystem::file_size(outside / "SECRET"), 1u);
}

}  // namespace
}  // namespace zel
