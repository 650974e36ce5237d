// The zel command itself: its options, the home it prepares and its exit
// statuses.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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
                 Case{"--bogus", "8", "unknown option --bogus"}}) {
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


// ---------------------------------------------------------------------------
// Bad input: every fault of the command line ends zel with one line on
// stderr and its status (2 a usage error, 1 a failure) before anything is
// made: no home (neither the one named nor ~/.local/share/zel), no screen
// file.

// A place for one refused start: the things its arguments name.
struct BadStart {
  TempHome dir;
  fs::path path(const std::string& name) const { return dir.path() / name; }
  std::string file() const { return path("a-file").string(); }
  std::string keys() const { return path("keys").string(); }
  std::string user() const { return path("user").string(); }
  BadStart() {
    // Zel may run as another user below: the place must be open to it.
    fs::permissions(dir.path(), fs::perms::all);
    std::ofstream(path("a-file")) << "not a home\n";
    std::ofstream(path("keys")) << "{SNAP}";
    fs::create_directory(path("user"));
    fs::permissions(path("user"), fs::perms::all);
    fs::create_directory(path("a-directory"));
    // A home zel may not write in, and a home with a file it may not write.
    fs::copy(ZEL_DEMO_DIR, path("read-only"), fs::copy_options::recursive);
    fs::permissions(path("read-only"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::copy(ZEL_DEMO_DIR, path("file-read-only"), fs::copy_options::recursive);
    fs::permissions(path("file-read-only"), fs::perms::all);
    for (const auto& e : fs::recursive_directory_iterator(path("file-read-only"))) fs::permissions(e.path(), fs::perms::all);
    fs::permissions(path("file-read-only") / "C" / "SCREEN.ADM", fs::perms::owner_read | fs::perms::group_read |
                    fs::perms::others_read);
  }
  // Every path under the place, to see that a refused start made nothing.
  std::vector<std::string> contents() const {
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) all.push_back(e.path().string());
    std::sort(all.begin(), all.end());
    return all;
  }
};

// Root writes wherever it likes; the faults of permission are seen by zel
// run as the user nobody.
bool as_root() { return ::geteuid() == 0; }
bool can_run_as_nobody() { return std::system("setpriv --version >/dev/null 2>&1") == 0; }

// Runs `zel args...` (or `binary args...`) with HOME in the place and no
// ZEL_HOME; its status and stderr.
ZelRun run_refused(const BadStart& b, const TempHome& out, const std::vector<std::string>& args, bool as_nobody,
                   const std::string& binary = ZEL_BINARY) {
  std::vector<std::string> argv;
  if (as_nobody) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  argv.push_back(binary);
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  std::vector<std::string> env = {"HOME=" + b.user(), "PATH=/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0",
                                  "TERM=xterm"};
  std::vector<char*> cenv;
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  const fs::path err = out.path() / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int started = ::posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  ZelRun r;
  if (started != 0) return r;
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  std::ifstream in(err, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  return r;
}

TEST(ZelCommand, BadInputIsRefusedWithOneLineAndNothingIsMade) {
  // In the arguments: @K a good key script, @F a plain file, @D a
  // directory, @RO a home zel may not write in, @RF one with a file it may
  // not write, @N a home that is not there yet, @L a name of 3,000
  // characters.
  struct Row {
    std::vector<std::string> args;
    int status;
    const char* says;
    bool permissions = false;  // a fault that root would not see
  };
  const std::vector<Row> rows = {
      // The menus: each option misspelt, given twice, without its value, empty.
      {{"--hme", "@N", "--keys", "@K"}, 2, "unknown option --hme (did you mean --home?)"},
      {{"--home", "@N", "--kyes", "@K"}, 2, "unknown option --kyes (did you mean --keys?)"},
      {{"--home", "@N", "--keys", "@K", "--scren", "@N.txt"}, 2, "unknown option --scren (did you mean --screen?)"},
      {{"--home", "@N", "--home", "@N", "--keys", "@K"}, 2, "--home is given twice"},
      {{"--home", "@N", "--keys", "@K", "--keys", "@K"}, 2, "--keys is given twice"},
      {{"--home", "@N", "--keys", "@K", "--screen", "@N.a", "--screen", "@N.b"}, 2, "--screen is given twice"},
      {{"--keys", "@K", "--home"}, 2, "--home needs a value: --home DIR"},
      {{"--home", "@N", "--keys", "--screen", "@N.txt"}, 2, "--keys needs a value: --keys FILE"},
      {{"--home", "@N", "--keys", "@K", "--screen"}, 2, "--screen needs a value: --screen FILE"},
      {{"--home", "", "--keys", "@K"}, 2, "--home needs a value, not an empty one"},
      {{"--home", "@N", "--keys="}, 2, "--keys needs a value, not an empty one"},
      {{"--home", "@N", "--keys", "@K", "--screen", ""}, 2, "--screen needs a value, not an empty one"},
      {{"--home", "@N", "chek", "CUST"}, 2, "unknown command chek (did you mean check?)"},
      // What the options name.
      {{"--home", "@F", "--keys", "@K"}, 1, "the home @F is not a directory"},
      {{"--home", "@RO", "--keys", "@K"}, 1, "cannot write in the home @RO: Permission denied", true},
      {{"--home", "@RF", "--keys", "@K"}, 1, "cannot write in the home @RF (@RF/C/SCREEN.ADM: Permission denied)", true},
      {{"--home", "@L", "--keys", "@K"}, 1, "File name too long"},
      {{"--home", "@N", "--keys", "@D"}, 2, "the key script @D is a directory"},
      {{"--home", "@N", "--keys", "@N.keys"}, 2, "cannot read the key script @N.keys: No such file or directory"},
      {{"--home", "@N", "--keys", "@K", "--screen", "@N/screen.txt"}, 2, "its directory @N does not exist"},
      // The jobs, with the same faults.
      {{"check", "--hom", "@N", "CUST"}, 2, "check: unknown option --hom (did you mean --home?)"},
      {{"import", "--home", "@N", "--dryrun", "CUST", "@F"}, 2, "import: unknown option --dryrun (did you mean --dry-run?)"},
      {{"export", "--home", "@N", "--feilds", "1", "CUST"}, 2, "export: unknown option --feilds (did you mean --fields?)"},
      {{"rebuild", "--home", "@N", "--home", "@N", "CUST"}, 2, "rebuild: --home is given twice"},
      {{"export", "--home", "@N", "CUST", "--format", "csv", "--format=text"}, 2, "export: --format is given twice"},
      {{"import", "--home", "@N", "--dry-run", "--dry-run", "CUST", "@F"}, 2, "import: --dry-run is given twice"},
      {{"import", "--home", "@N", "--dry-run=yes", "CUST", "@F"}, 2, "import: --dry-run takes no value"},
      {{"check", "CUST", "--home"}, 2, "check: --home needs a value: --home DIR"},
      {{"export", "--home", "@N", "CUST", "--fields", "--format", "csv"}, 2, "export: --fields needs a value"},
      {{"rebuild", "--home", "", "CUST"}, 2, "rebuild: --home needs a value, not an empty one"},
      {{"export", "--home", "@N", "--format=", "CUST"}, 2, "export: --format needs a value, not an empty one"},
      {{"check", "--home", "@F", "CUST"}, 1, "the home @F is not a directory"},
      {{"export", "--home", "@RO", "CUST"}, 1, "cannot write in the home @RO: Permission denied", true},
      {{"import", "--home", "@RF", "CUST", "@F"}, 1, "(@RF/C/SCREEN.ADM: Permission denied)", true},
      {{"rebuild", "--home", "@L", "CUST"}, 1, "File name too long"},
      {{"import", "--home", "@N", "CUST", "@N.csv"}, 1, "import: cannot read @N.csv: No such file or directory"},
      {{"import", "--home", "@N", "CUST", "@D"}, 1, "import: @D is a directory"},
  };
  const bool nobody = as_root() && can_run_as_nobody();
  for (const Row& row : rows) {
    if (row.permissions && as_root() && !nobody) continue;  // root passes every permission
    BadStart b;
    TempHome out;
    const std::string long_name = b.path(std::string(3000 - b.dir.path().string().size() - 1, 'x')).string();
    auto fill = [&](std::string s) {
      for (const auto& [mark, what] : {std::pair<std::string, std::string>{"@RO", b.path("read-only").string()},
                                       {"@RF", b.path("file-read-only").string()},
                                       {"@K", b.keys()},
                                       {"@F", b.file()},
                                       {"@D", b.path("a-directory").string()},
                                       {"@N", b.path("new").string()},
                                       {"@L", long_name}}) {
        for (std::size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + what.size()))
          s.replace(at, mark.size(), what);
      }
      return s;
    };
    std::vector<std::string> args;
    for (const std::string& a : row.args) args.push_back(fill(a));
    const std::string said = fill(row.says);
    const std::vector<std::string> before = b.contents();
    const ZelRun r = run_refused(b, out, args, row.permissions && nobody);
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(r.status, row.status) << said << "\n" << r.err;
    EXPECT_EQ(first.rfind("zel: ", 0), 0u) << said << "\n" << r.err;
    EXPECT_NE(first.find(said), std::string::npos) << said << "\n" << r.err;
    if (row.status == 1) {
      EXPECT_EQ(r.err, first + "\n") << "a failure is told in one line";
    }
    EXPECT_EQ(b.contents(), before) << said << ": a refused start made something";
  }
}

// A new home is a copy of the demo home: without one to copy, zel says so
// and makes no home.
TEST(ZelCommand, ANewHomeWithoutTheDemoHomeIsRefused) {
  BadStart b;
  TempHome out;
  // The binary alone, with no demo home beside it.
  const fs::path binary = b.path("bin") / "zel";
  fs::create_directory(b.path("bin"));
  std::error_code ec;
  fs::create_hard_link(ZEL_BINARY, binary, ec);
  if (ec) fs::copy_file(ZEL_BINARY, binary);
  const ZelRun r = run_refused(b, out, {"--home", b.path("new").string(), "--keys", b.keys()}, false, binary.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(" is missing, so the new home " + b.path("new").string() + " cannot be made"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(b.path("new")));
  // An existing home does not need it.
  fs::copy(ZEL_DEMO_DIR, b.path("old"), fs::copy_options::recursive);
  EXPECT_EQ(run_refused(b, out, {"--home", b.path("old").string(), "--keys", b.keys()}, false, binary.string()).status, 3);
}
}  // namespace
}  // namespace zel
