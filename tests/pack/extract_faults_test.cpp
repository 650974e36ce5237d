// A data extract to a new view and a move, while the disk fills up or as
// zel is killed, at every file operation they make: the new view is
// registered whole or not at all, and a move loses no record: each is in
// the source or the target, and every view passes the check.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "monkey/view_check.h"
#include "outside/pack/data_extract.h"
#include "outside/pack/move_copy.h"
#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "outside/pack/record_selection.h"
#include "outside/tools/view_writer.h"
#include "platform/file_faults.h"
#include "shared/state/common_state.h"
#include "shared/eval/query_compiler.h"
#include "pack_export.h"
#include "zel_job.h"

namespace zel {
namespace {

bool registered(const std::filesystem::path& home, const std::string& view) {
  PackHost pack(home);
  pack.state().start_access = "DEMO";
  return !access_right(pack.host(), view).empty();
}

// CUST's customer numbers and names, and its Texans, out to SMALL.
void extract_small(PackHost& pack, const std::string& query) {
  pack.state().start_access = "DEMO";
  std::vector<std::string> notes;
  open_view(pack, "CUST", notes);
  pack.state().query = query;
  compile_query(pack.state());
  pack.state().field_selected(1) = 1;
  pack.state().field_selected(3) = 1;
  extract_records(pack, select_records(pack), output_fields(pack.state()), {ExtractKind::view, "SMALL"});
}

void move_to_small(PackHost& pack) {
  pack.state().start_access = "DEMO";
  std::vector<std::string> notes;
  open_view(pack, "CUST", notes);
  pack.state().query = "#6=OR OR #6=IL";
  compile_query(pack.state());
  pack.state().field_selected(1) = 1;
  pack.state().field_selected(3) = 1;
  move_copy_job(pack, "CUST", select_records(pack), output_fields(pack.state()), "SMALL", true);
}

// Runs the job at every operation; `after` judges the home it left.
void every_operation(const std::function<void(const DemoHome&)>& prepare, const std::function<void(PackHost&)>& job,
                     const std::function<void(const DemoHome&, bool disk_full)>& after) {
  for (const bool disk_full : {true, false}) {
    bool struck = true;
    for (long n = 1; struck && n <= 600; ++n) {
      SCOPED_TRACE((disk_full ? "disk full at operation " : "killed after operation ") + std::to_string(n));
      DemoHome h;
      prepare(h);
      CountedFaults faults;
      if (disk_full) faults.fail_at(n, ENOSPC);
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
      after(h, disk_full);
    }
  }
}

TEST(ExtractFaults, ANewViewIsRegisteredWholeOrNotAtAll) {
  std::string whole;
  {
    DemoHome h;
    PackHost pack(h.home());
    extract_small(pack, "");
    whole = exported_csv(h.home(), "SMALL");
  }
  every_operation([](const DemoHome&) {}, [](PackHost& pack) { extract_small(pack, ""); },
                  [&](const DemoHome& h, bool disk_full) {
                    if (registered(h.home(), "SMALL")) {
                      EXPECT_EQ(exported_csv(h.home(), "SMALL"), whole);
                      EXPECT_TRUE(view_problems(h.home(), "SMALL").empty());
                    } else if (disk_full) {
                      for (const char* ext : {".SCR", ".DAT", ".IND", ".CTL"})
                        EXPECT_FALSE(std::filesystem::exists(h.home() / ("B/SMALL" + std::string(ext)))) << ext;
                    }
                  });
}

TEST(ExtractFaults, AMoveLosesNoRecord) {
  const auto keys = [](const std::string& csv) {
    std::vector<std::string> out;
    for (std::size_t at = csv.find('\n'); at != std::string::npos && at + 1 < csv.size(); at = csv.find('\n', at + 1))
      out.push_back(csv.substr(at + 1, csv.find(',', at + 1) - at - 1));
    return out;
  };
  std::vector<std::string> all;
  {
    DemoHome h;
    all = keys(exported_csv(h.home(), "CUST"));
  }
  every_operation([](const DemoHome& h) {
                    PackHost pack(h.home());
                    extract_small(pack, "#6=TX");
                  },
                  move_to_small, [&](const DemoHome& h, bool) {
                    // The next opening recovers what the move left.
                    const std::string cust = exported_csv(h.home(), "CUST"), small = exported_csv(h.home(), "SMALL");
                    for (const char* v : {"CUST", "SMALL"}) {
                      const std::vector<std::string> problems = view_problems(h.home(), v);
                      EXPECT_TRUE(problems.empty()) << v << ": " << problems.front();
                    }
                    for (const std::string& k : all)
                      EXPECT_TRUE(cust.find("\n" + k + ",") != std::string::npos || small.find("\n" + k + ",") != std::string::npos) << k;
                  });
}

}  // namespace
}  // namespace zel
