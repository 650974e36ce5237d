// An import and a rebuild while the disk fills up, or as zel is killed,
// at every file operation they make: afterwards the view passes the check
// and holds its records as before, or (an import that went through) as
// before with the new ones; never part of an import.

#include <gtest/gtest.h>

#include <cerrno>

#include "monkey/view_check.h"
#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "platform/file_faults.h"
#include "pack_export.h"
#include "zel_job.h"

namespace zel {
namespace {

std::string new_rows() {
  std::string s = "CUSTOMER NO.,NAME,STATE,SINCE,RATING (A/B/C)\n";
  for (int i = 0; i < 40; ++i) s += std::to_string(30000 + i) + ",NEW " + std::to_string(i) + ",OR,01/01/2020,A\n";
  return s;
}

enum class Strike { disk_full, kill };

void every_operation(Strike strike, const std::function<void(PackHost&)>& job, bool changes) {
  std::string before, after;
  {
    DemoHome h;
    before = exported_csv(h.home(), "CUST");
    PackHost pack(h.home());
    job(pack);
    after = exported_csv(h.home(), "CUST");
  }
  EXPECT_EQ(before != after, changes);
  bool struck = true;
  for (long n = 1; struck; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n));
    DemoHome h;
    CountedFaults faults;
    if (strike == Strike::disk_full) faults.fail_at(n, ENOSPC);
    else faults.kill_after(n - 1);
    {
      PackHost pack(h.home());
      pack.files().set_faults(&faults);
      try {
        job(pack);
      } catch (const JobError&) {
      }
      pack.files().set_faults(nullptr);
      struck = faults.struck();
    }
    // The next opening recovers what the job left.
    const std::string now = exported_csv(h.home(), "CUST");
    EXPECT_TRUE(now == before || now == after) << now;
    const std::vector<std::string> problems = view_problems(h.home(), "CUST");
    EXPECT_TRUE(problems.empty()) << problems.front();
    if (n > 400) break;
  }
}

TEST(DiskFull, AnImportIsWholeOrNotThereAtAll) {
  const std::string rows = new_rows();
  const auto job = [&](PackHost& pack) { import_job(pack, "CUST", rows, false); };
  every_operation(Strike::disk_full, job, true);
  every_operation(Strike::kill, job, true);
}

TEST(DiskFull, ARebuildLeavesTheRecordsAsTheyWere) {
  const auto job = [](PackHost& pack) { rebuild_job(pack, "CUST"); };
  every_operation(Strike::disk_full, job, false);
  every_operation(Strike::kill, job, false);
}

}  // namespace
}  // namespace zel
