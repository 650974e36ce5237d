#include "platform/home_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_home.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// A demo home installed read-only (as a package may install it) still
// gives a new home that zel can write in: every copied file and directory
// is writable by its owner, and the check that runs at every start finds
// nothing wrong with it.
TEST(HomeSetup, ANewHomeFromAReadOnlyDemoHomeIsWritable) {
  TempHome dir;
  const fs::path demo = dir.path() / "demo";
  fs::create_directories(demo / "C");
  std::ofstream(demo / "C" / "SCREEN.ADM") << "x";
  std::ofstream(demo / "zel.cfg") << "y";
  for (const fs::path& p : {demo / "C" / "SCREEN.ADM", demo / "zel.cfg"})
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(demo / "C", fs::perms::owner_read | fs::perms::owner_exec);

  const fs::path home = dir.path() / "new" / "home";
  EXPECT_EQ(home_problem(home, demo), "");
  HomeLock lock;
  std::string error;
  ASSERT_TRUE(lock_home(home, lock, error)) << error;
  ASSERT_TRUE(prepare_home(home, demo, error)) << error;
  for (const fs::path& p : {home / "C", home / "C" / "SCREEN.ADM", home / "zel.cfg"})
    EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_write, fs::perms::none) << p;
  EXPECT_EQ(home_problem(home, demo), "");
  fs::permissions(demo / "C", fs::perms::owner_all);
}

}  // namespace
}  // namespace zel
