// Short scripts that once broke zel or its files, each reduced from a
// random session. Every one must end cleanly (status 0 after the keys that
// leave) with consistent CUST and ORDERS file sets.

#include <gtest/gtest.h>

#include "key_walk.h"
#include "view_check.h"
#include "temp_home.h"
#include "zel_run.h"

namespace zel {
namespace {

struct Found {
  const char* what;
  const char* keys;
};

const Found kFound[] = {
    // A changed key, then the output choice: the stand-in for the report
    // program went back to the top menu and the changed index entry was
    // never written, while the data record already held the new key.
    {"key changed, then output", "demo{ENTER}1ORDERS{ENTER}1F500104U500101{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}O"},
    {"key changed on customers, then output",
     "demo{ENTER}1CUST{ENTER}1F10106U10105{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}O"},
};

TEST(FoundFaults, EndCleanlyWithConsistentFiles) {
  TempHome dir;
  for (const Found& f : kFound) {
    const ZelRun run = run_zel(dir.path(), std::string(f.keys) + kLeaveZel);
    EXPECT_EQ(run.status, 0) << f.what;
    EXPECT_EQ(run.fault(), "") << f.what;
  }
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// A key script used up while data entry waits for a key ends zel with
// status 3; what data entry holds in memory (the changed index group, the
// counters) is written back first, so the file set stays consistent and
// the changed record is found under its new key.
TEST(FoundFaults, AScriptUsedUpInDataEntryLeavesConsistentFiles) {
  TempHome dir;
  const ZelRun run = run_zel(dir.path(), "demo{ENTER}1CUST{ENTER}1F10106U10105{ENTER}{ENTER}{ENTER}{ENTER}"
                                         "{ENTER}{ENTER}{ENTER}{ENTER}A10002{ENTER}NEW CUSTOMER{ENTER}{F1}");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(view_problems(dir.path() / "home", "CUST"), std::vector<std::string>{});
}

}  // namespace
}  // namespace zel
