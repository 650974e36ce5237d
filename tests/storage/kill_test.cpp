// zel killed with SIGKILL while it adds records from a key script: the
// screen it writes after every acknowledged record goes into a pipe, and
// the test kills it once it has read a chosen number of them (zel runs on
// ahead into the pipe, so the kill lands wherever zel then is). The next
// start recovers the view: it is consistent and holds every record that
// was acknowledged before the kill.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "../monkey/view_check.h"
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
    EXPECT_EQ(screens.find("REBUILT"), std::string::npos) << what;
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

}  // namespace
}  // namespace zel
