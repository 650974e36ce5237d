// zel killed with SIGKILL while it adds records from a key script: the
// screen it writes after every acknowledged record goes into a pipe, and
// the test kills it once it has read a chosen number of them (zel runs on
// ahead into the pipe, so the kill lands wherever zel then is). The next
// start recovers the view: it is consistent and holds every record that
// was acknowledged before the kill. A multi-record update killed once its
// first batch is in the journal comes back in whole batches.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "../monkey/view_check.h"
#include "entry/entry.h"
#include "killed_zel.h"
#include "storage_session.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 80;

std::string key(int n) { return std::to_string(40000 + n); }

std::string adding_script() {
  std::string keys = "DEMO{ENTER}1cust{ENTER}1A";
  for (int n = 1; n <= kRecords; ++n) keys += key(n) + "{END}SALEM{END}{SNAP}";  // CITY is indexed: End stops there
  return keys + "{F1}E";
}

TEST(Kill, AddsAcknowledgedBeforeAKillSurviveIt) {
  std::mt19937 rng(17);
  for (int round = 0; round < 6; ++round) {
    TempHome dir;
    fs::copy(ZEL_DEMO_DIR, dir.path() / "home", fs::copy_options::recursive);
    std::ofstream(dir.path() / "keys", std::ios::binary) << adding_script();
    const std::string pipe = (dir.path() / "screens").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int wanted = 1 + static_cast<int>(rng() % kRecords);
    const int acknowledged = kill_after_screens(start_zel(dir.path() / "home", dir.path() / "keys", pipe), pipe, wanted);
    const std::string what = "round " + std::to_string(round) + ", killed after " + std::to_string(acknowledged);

    // The next start: the view opens (recovering it), and zel ends there.
    const bool journal = fs::exists(dir.path() / "home" / "B" / "CUST.JNL");
    std::ofstream(dir.path() / "keys", std::ios::binary | std::ios::trunc) << "DEMO{ENTER}1cust{ENTER}{SNAP}";
    fs::remove(pipe);
    const pid_t again = start_zel(dir.path() / "home", dir.path() / "keys", pipe);
    int status = 0;
    ::waitpid(again, &status, 0);
    const std::string screens = file_bytes(pipe);
    // After the last record zel ends data entry, which brings the other
    // indexes (CUSTCITY's) up to date under a rebuild mark: a kill there
    // leaves the mark, and the next opening rebuilds that index, as it must.
    // A kill while records are added never calls for a rebuild.
    if (acknowledged < kRecords) {
      EXPECT_EQ(screens.find("REBUILT"), std::string::npos) << what;
    }
    if (journal) {
      EXPECT_NE(screens.find("61-NOTE:"), std::string::npos) << what;
    }

    EXPECT_FALSE(fs::exists(dir.path() / "home" / "B" / "CUST.JNL")) << what;
    const std::vector<std::string> problems = view_problems(dir.path() / "home", "CUST");
    EXPECT_TRUE(problems.empty()) << what << ": " << (problems.empty() ? "" : problems.front());
    StorageSession s(dir.path() / "home");
    ASSERT_TRUE(s.open()) << what;
    const Records r = s.stored();
    for (int n = 1; n <= acknowledged; ++n) EXPECT_EQ(r.count(key(n)), 1u) << what << ": " << key(n) << " lost";
    EXPECT_LE(r.size(), 30u + kRecords) << what;
    EXPECT_GE(r.size(), 30u + static_cast<std::size_t>(acknowledged)) << what;
  }
}

// Ending data entry writes the index group and the control file before
// the record count waits for its key: a kill at that pause loses nothing
// and leaves no journal.
TEST(Kill, AtTheRecordCountEverythingIsWritten) {
  TempHome dir;
  fs::copy(ZEL_DEMO_DIR, dir.path() / "home", fs::copy_options::recursive);
  std::string keys = "DEMO{ENTER}1cust{ENTER}1A";
  for (int n = 1; n <= 3; ++n) keys += key(n) + "{END}SALEM{END}";
  std::ofstream(dir.path() / "keys", std::ios::binary) << keys + "{F1}E{SNAP}";
  const std::string pipe = (dir.path() / "screens").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string screen;
  ASSERT_EQ(kill_after_screens(start_zel(dir.path() / "home", dir.path() / "keys", pipe), pipe, 1, &screen), 1);
  EXPECT_NE(screen.find("B:CUST CONTAINS  33  RECORDS"), std::string::npos) << screen;
  EXPECT_FALSE(fs::exists(dir.path() / "home" / "B" / "CUST.JNL"));
  const std::string ctl = file_bytes(dir.path() / "home" / "B" / "CUST.CTL");
  EXPECT_EQ(ctl.substr(0, ctl.find('\r')), " 5  33  1  40  34  33 ");
  EXPECT_TRUE(view_problems(dir.path() / "home", "CUST").empty());
}

// A multi-record update of many records, killed once the first of its
// batches is in the journal: the next start recovers whole batches only.
// The RATING of every BULK customer is set to C; afterwards the customers
// rated C are the first of them in key order, a whole number of batches.
TEST(Kill, AMultiRecordRunKilledKeepsWholeBatches) {
  constexpr int kBulk = RunBatch{}.records + 800;
  constexpr int kBatch = RunBatch{}.records;
  TempHome dir;
  const fs::path home = dir.path() / "home";
  fs::copy(ZEL_DEMO_DIR, home, fs::copy_options::recursive);
  {
    StorageSession s(home);
    ASSERT_TRUE(s.open());
    for (int n = 1; n <= kBulk; ++n) ASSERT_TRUE(s.add(std::to_string(20000 + (n * 7919) % kBulk), "BULK"));
    ASSERT_TRUE(s.end_entry());
  }
  std::string keys = "DEMO{ENTER}1cust{ENTER}2Q#5=BULK{ENTER}U";
  for (int f = 0; f < 8; ++f) keys += "{ENTER}";  // every field bypassed up to RATING
  std::ofstream(dir.path() / "keys", std::ios::binary) << keys + "CY{SNAP} 58";

  // The journal is written first when the first batch is committed.
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (home / "B").c_str(), IN_MODIFY), 0);
  const pid_t pid = start_zel(home, dir.path() / "keys", (dir.path() / "screens").string());
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  ASSERT_GE(ended, 0);
  bool journaled = false;
  while (!journaled) {
    pollfd fds[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) break;
    alignas(inotify_event) char buf[4096];
    const ssize_t n = ::read(watch, buf, sizeof buf);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len > 0 && std::string(e->name) == "CUST.JNL") journaled = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(ended);
  ::close(watch);
  ASSERT_TRUE(journaled) << "zel ended before its first batch";

  StorageSession s(home);
  ASSERT_TRUE(s.open());
  EXPECT_FALSE(fs::exists(home / "B" / "CUST.JNL"));
  const Records r = s.stored();
  const auto rating_at = static_cast<std::size_t>(s.st().field_attr(5, 10) - 1);
  int rated = 0, first_out = -1;
  for (int n = 0; n < kBulk; ++n) {
    const auto it = r.find(std::to_string(20000 + n));
    ASSERT_NE(it, r.end()) << n;
    const bool c = it->second[rating_at] == 'C';
    if (first_out < 0 && c && rated != n) first_out = n;
    rated += c ? 1 : 0;
  }
  EXPECT_EQ(first_out, -1) << "the customers rated C are not the first in key order";
  EXPECT_TRUE(rated == kBulk || (rated > 0 && rated % kBatch == 0)) << rated << " rated C";
  const std::vector<std::string> problems = view_problems(home, "CUST");
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

}  // namespace
}  // namespace zel
