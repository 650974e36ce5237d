// zel as a process among others: a signal ends it between two keys with the
// open view written back, a second zel on the same home is refused, and a
// link planted in the home is not followed out of it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "monkey/view_check.h"
#include "temp_home.h"
#include "zel_process.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

fs::path demo_copy(const TempHome& dir) {
  const fs::path home = dir.path() / "home";
  fs::copy(ZEL_DEMO_DIR, home, fs::copy_options::recursive);
  return home;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Enough snapshots to fill the pipe many times over: zel is held inside
// them while the test reads the first.
const std::string kHold = repeated("{SNAP}", 600);

const std::string kAddThree = "demo{ENTER}1cust{ENTER}1A20001ALPHA{END}20002BETA{END}20003GAMMA{END}";

// Runs zel on `home` with a key script to its end; its exit status and stderr.
struct Plain {
  int status = -1;
  std::string err;
};
Plain run_plain(const TempHome& dir, const fs::path& home, const std::string& keys) {
  std::ofstream(dir.path() / "plain.keys", std::ios::binary) << keys;
  const std::string cmd = std::string("'") + ZEL_BINARY + "' --home '" + home.string() + "' --keys '" +
                          (dir.path() / "plain.keys").string() + "' 2> '" + (dir.path() / "plain.err").string() + "'";
  const int status = std::system(cmd.c_str());
  return Plain{WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text(dir.path() / "plain.err")};
}

// SIGTERM, SIGHUP and SIGINT while a key script adds records: zel takes no
// further key, writes back the index group and the counters it holds, and
// ends with the status of the signal; every record added is found.
TEST(ZelEnding, ASignalEndsAKeyScriptRunBetweenTwoKeysWithTheViewWrittenBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    TempHome dir;
    const fs::path home = demo_copy(dir);
    ZelProcess zel(dir.path(), home, kAddThree + kHold + "20004DELTA{END}{F1}E{ENTER}");
    const std::string first = zel.next_snapshot();
    ASSERT_TRUE(has(first, "PRESS  F1  KEY TO STOP")) << first;
    zel.signal(sig);
    zel.drain();
    EXPECT_EQ(zel.wait(), 128 + sig) << sig;
    EXPECT_TRUE(has(zel.err(), "zel: ended by SIG")) << zel.err();
    EXPECT_EQ(view_problems(home, "CUST"), std::vector<std::string>{}) << sig;
    const std::string index = file_text(home / "B" / "CUST.IND");
    for (const char* key : {"20001", "20002", "20003"}) EXPECT_TRUE(has(index, key)) << key << " after " << sig;
    EXPECT_FALSE(has(file_text(home / "B" / "CUST.DAT"), "20004")) << "a key after the signal was taken";
  }
}

// One zel per home: a second one is refused at start, whatever path names
// the home, and leaves it untouched; the lock of a killed zel does not
// outlive it.
TEST(ZelEnding, ASecondZelOnTheSameHomeIsRefusedUntilTheFirstHasEnded) {
  TempHome dir;
  const fs::path home = demo_copy(dir);
  fs::create_directory_symlink(home, dir.path() / "alias");
  const std::string before = file_text(home / "B" / "CUST.DAT");
  {
    ZelProcess first(dir.path(), home, kHold);
    ASSERT_NE(first.next_snapshot(), "");  // the first zel holds the home
    for (const fs::path& name : {home, dir.path() / "alias"}) {
      const Plain second = run_plain(dir, name, "demo{ENTER}1cust{ENTER}1A20001X{END}{F1}E{ENTER}");
      EXPECT_EQ(second.status, 1);
      EXPECT_TRUE(has(second.err, "zel: the home " + name.string() + " is in use by another zel")) << second.err;
    }
    // Another home at the same time is no concern of the lock.
    TempHome other;
    EXPECT_EQ(run_plain(other, other.path() / "home", "{SNAP}").status, 3);
    first.signal(SIGKILL);
    EXPECT_EQ(first.wait(), 128 + SIGKILL);
  }
  EXPECT_EQ(file_text(home / "B" / "CUST.DAT"), before);
  const Plain after = run_plain(dir, home, "{SNAP}");
  EXPECT_EQ(after.status, 3);  // used up at the access-name prompt
  EXPECT_EQ(after.err, "");
}

// A data file that is a link to a file outside the home is not opened: the
// user is told so, and the file it points to stays as it was.
TEST(ZelEnding, ALinkOutOfTheHomeIsRefusedWithAMessage) {
  TempHome dir;
  const fs::path home = demo_copy(dir);
  const fs::path outside = dir.path() / "outside.dat";
  fs::rename(home / "B" / "CUST.DAT", outside);
  fs::create_symlink(outside, home / "B" / "CUST.DAT");
  const std::string before = file_text(outside);
  ZelProcess zel(dir.path(), home, "demo{ENTER}1cust{ENTER}{SNAP}{ENTER}1A20001X{END}{F1}E{ENTER}{SNAP}");
  const std::string shown = zel.next_snapshot();
  zel.drain();
  zel.wait();
  EXPECT_TRUE(has(shown, "70-B:CUST.DAT LINKS OUT OF THE HOME: REFUSED, PRESS ANY KEY")) << shown;
  EXPECT_EQ(file_text(outside), before);
}

}  // namespace
}  // namespace zel
