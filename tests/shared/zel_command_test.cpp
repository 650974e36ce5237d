// The zel command itself: its options, the home it prepares and its exit
// statuses.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_home.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

struct ZelRun {
  int status = -1;
  std::string err;
  std::string screen;
};

// Runs zel with `args` (already quoted) and the key script `keys`.
ZelRun zel(const TempHome& dir, const std::string& args, const std::string& keys) {
  std::ofstream(dir.path() / "keys", std::ios::binary) << keys;
  const std::string cmd = std::string("'") + ZEL_BINARY + "' " + args + " --keys '" + (dir.path() / "keys").string() +
                          "' --screen '" + (dir.path() / "screen").string() + "' 2> '" +
                          (dir.path() / "stderr").string() + "'";
  ZelRun r;
  const int status = std::system(cmd.c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [&](const char* name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  r.err = read("stderr");
  r.screen = read("screen");
  return r;
}

TEST(ZelCommand, UsageErrorsEndWithStatus2BeforeZelStarts) {
  struct Case { const char* args; const char* keys; const char* message; };
  for (Case c : {Case{"", "ab{NOPE}", "line 1, column 3: unknown key {NOPE}"},
                 Case{"", "x\n  {ENTER", "line 2, column 3: a brace that is never closed"},
                 Case{"--bogus", "8", "unknown or incomplete option --bogus"}}) {
    TempHome dir;
    const std::string home = " --home '" + (dir.path() / "home").string() + "'";
    ZelRun r = zel(dir, std::string(c.args) + home, c.keys);
    EXPECT_EQ(r.status, 2) << c.keys;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(ZelCommand, AMissingHomeBecomesACopyOfTheDemoHome) {
  TempHome dir;
  const fs::path home = dir.path() / "new" / "home";
  ZelRun r = zel(dir, "--home '" + home.string() + "'", "{SNAP}");
  EXPECT_EQ(r.status, 3);  // the script is used up at the access-name prompt
  EXPECT_TRUE(fs::exists(home / "zel.cfg"));
  EXPECT_TRUE(fs::exists(home / "menu-items.txt"));
  // the snapshot, its form-feed line, then the screen at the end
  const std::size_t ff = r.screen.find("\n\f\n");
  ASSERT_NE(ff, std::string::npos);
  EXPECT_NE(r.screen.find("ENTER ACCESS NAME =>"), std::string::npos);
  EXPECT_EQ(r.screen.substr(0, ff + 1), r.screen.substr(ff + 3));
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace zel
