// Random sessions: walks of keys from fixed seeds, each run on a fresh copy
// of the demo home and ended by the keys that leave zel. Every run must end
// with status 0 or 3, write nothing on stderr, and (when it left zel
// properly) leave the CUST and ORDERS file sets consistent. A failing walk
// is reduced to the fewest pieces that still fail, and printed.
//
// Three kinds of walk run: data entry walks, walks through the query and
// selection menus, and walks from the top menu's choices.
//
// ZEL_MONKEY_SESSIONS (count of each kind), ZEL_MONKEY_SEED (first seed)
// and ZEL_MONKEY_STEPS (pieces per walk) run other or many more walks;
// ZEL_MONKEY_SCRIPT names a key script file to run and check alone (the
// keys that leave are appended).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>

#include "key_walk.h"
#include "temp_home.h"
#include "zel_run.h"

namespace zel {
namespace {

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

// Drops pieces, halves first, while the walk still fails.
std::vector<std::string> reduce(const TempHome& dir, std::vector<std::string> walk) {
  auto fails = [&](const std::vector<std::string>& w) { return !run_zel(dir.path(), join(w) + kLeaveZel).fault().empty(); };
  for (std::size_t chunk = walk.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t at = 0; at + chunk <= walk.size();) {
      std::vector<std::string> shorter = walk;
      shorter.erase(shorter.begin() + static_cast<long>(at), shorter.begin() + static_cast<long>(at + chunk));
      if (fails(shorter)) walk = std::move(shorter);
      else at += chunk;
    }
  }
  return walk;
}

// Runs `fallback` walks of one kind (or ZEL_MONKEY_SESSIONS) and reports
// the first few faults, each with its reduced script.
void run_walks(WalkKind kind, long fallback) {
  const long sessions = env_number("ZEL_MONKEY_SESSIONS", fallback);
  const long first = env_number("ZEL_MONKEY_SEED", 1);
  const int steps = static_cast<int>(env_number("ZEL_MONKEY_STEPS", 40));
  TempHome dir;
  int left_properly = 0, changed = 0, faults = 0;
  for (long seed = first; seed < first + sessions && faults < 3; ++seed) {
    const std::vector<std::string> walk = key_walk(static_cast<std::uint64_t>(seed), steps, kind);
    const ZelRun run = run_zel(dir.path(), join(walk) + kLeaveZel);
    if (run.status == 0) ++left_properly;
    if (run.changed) ++changed;
    if (run.fault().empty()) continue;
    ++faults;
    const std::vector<std::string> reduced = reduce(dir, walk);
    ADD_FAILURE() << "seed " << seed << ":\n" << run.fault() << "reduced script (then the keys that leave):\n"
                  << join(reduced) << "\n" << run_zel(dir.path(), join(reduced) + kLeaveZel).fault();
  }
  std::cout << left_properly << " of " << sessions << " walks left zel, " << changed
            << " changed a file set\n";
  // The leaving keys must get most walks out of zel, or the file check
  // checks little.
  EXPECT_GE(left_properly * 10, sessions * 8) << left_properly << " of " << sessions << " walks left zel";
}

TEST(RandomSessions, EndCleanlyAndLeaveConsistentFiles) {
  if (const char* script = std::getenv("ZEL_MONKEY_SCRIPT"); script != nullptr && *script != '\0') {
    std::ifstream in(script, std::ios::binary);
    std::stringstream keys;
    keys << in.rdbuf();
    TempHome dir;
    const ZelRun run = run_zel(dir.path(), keys.str() + kLeaveZel);
    EXPECT_EQ(run.fault(), "") << "status " << run.status;
    return;
  }
  run_walks(WalkKind::entry, 40);
}

TEST(RandomSessions, ThroughQueryAndSelectionMenus) {
  if (std::getenv("ZEL_MONKEY_SCRIPT") == nullptr) run_walks(WalkKind::ask, 25);
}

TEST(RandomSessions, FromEachTopMenuChoice) {
  if (std::getenv("ZEL_MONKEY_SCRIPT") == nullptr) run_walks(WalkKind::top, 15);
}

}  // namespace
}  // namespace zel
