// The multi-record update and delete of ZELENTRY in batches of three
// records, run once for every file operation it makes with that operation
// failing (disk full, I/O error) or with every operation from it on lost,
// as a kill loses them. After each run the view is opened again through
// recovery: it must be consistent, and of the selected records (in key
// order) exactly those of whole batches must be changed, the rest not;
// after a failure, exactly as many as the count told.

#include <cerrno>
#include <functional>
#include <regex>

#include "../monkey/view_check.h"
#include "shared/eval/query_compiler.h"
#include "entry/entry.h"
#include "platform/file_faults.h"
#include "shared/eval/query_key_range.h"
#include "storage_session.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 20;
constexpr int kBatch = 3;
constexpr int kSelected = kRecords / 2;  // the customers in EAST

std::string key(int n) { return std::to_string(20000 + n); }
bool selected(int n) { return n % 2 == 1; }

// Ends zel where ZELENTRY hands over.
class Stop : public Program {
 public:
  void run(Host& host) override { host.end(0); }
};

// The customers, added in mixed order (groups of four split and fill
// unevenly); every other one lives in EAST.
void fill(const fs::path& home) {
  make_storage_home(home);
  StorageSession s(home);
  ASSERT_TRUE(s.open());
  for (int i = 0; i < kRecords; ++i) {
    const int n = 1 + (i * 7) % kRecords;
    ASSERT_TRUE(s.add(key(n), selected(n) ? "EAST" : "WEST"));
  }
  ASSERT_TRUE(s.end_entry());
}

// Mode 4 moves every EAST customer to NORTH (CITY is in the index entry),
// mode 5 deletes them; with `faults` installed for the run only. Returns
// the count the run showed, or -1.
long run_batched(const fs::path& home, int mode, FileFaults* faults) {
  StorageSession s(home);
  if (!s.open()) return -1;
  CommonState& st = s.st();
  Host& host = s.host();
  host.add_program("ZELENTRY", [] { return make_entry_batched(RunBatch{kBatch, 100}); });
  for (const char* name : {"ZELHUB", "ZELASK", "ZELTOP"}) host.add_program(name, [] { return std::make_unique<Stop>(); });
  st.query = "#5=EAST";
  if (!compile_query(st).ok()) return -1;
  st.browse_pos = 1;
  st.key_range_on = 0;
  st.key_op = 0;
  st.key_first_group = 0;
  derive_query_key_range(st);
  for (int f = 1; f <= st.field_count; ++f) st.upd_value(f) = "";
  if (mode == 4) st.upd_value(5) = "NORTH";
  st.run_mode = static_cast<std::int16_t>(mode);
  st.return_code = 7;
  st.out_kind = 0;
  st.state_code = 0;
  s.files().set_faults(faults);
  host.run("ZELENTRY");
  s.files().set_faults(nullptr);
  const std::regex count(" ([0-9]+)  RECORDS (UPDATED|DELETED)");
  for (const std::string& row : s.shown()) {
    std::smatch m;
    if (std::regex_search(row, m, count)) return std::stol(m[1]);
  }
  return -1;
}

// The records once the first `changed` EAST customers are changed.
Records expected(StorageSession& s, const Records& base, int mode, int changed) {
  Records r = base;
  for (int n = 1, met = 0; n <= kRecords && met < changed; ++n) {
    if (!selected(n)) continue;
    ++met;
    if (mode == 5)
      r.erase(key(n));
    else
      r[key(n)] = s.record_of({{5, "NORTH"}}, base.at(key(n)));
  }
  return r;
}

// Opens the home again through recovery; returns how many selected
// records are changed (-1 when the files match no whole number of batches).
int check_home(const fs::path& home, const Records& base, int mode, const std::string& what) {
  int changed = -1;
  {
    StorageSession s(home);
    EXPECT_TRUE(s.open()) << what << ": the view is refused; last message: "
                          << (s.shown().empty() ? "" : s.shown().back());
    EXPECT_FALSE(fs::exists(home / "B" / "CUST.JNL")) << what;
    const Records now = s.stored();
    for (int c = 0; c <= kSelected; c = c == kSelected ? c + 1 : std::min(c + kBatch, kSelected)) {
      if (now == expected(s, base, mode, c)) changed = c;
    }
    EXPECT_GE(changed, 0) << what << ": " << now.size() << " records, not a whole number of batches changed";
    EXPECT_TRUE(s.add("29999", "AFTER")) << what;
    EXPECT_TRUE(s.end_entry()) << what;
  }
  const std::vector<std::string> problems = view_problems(home, "CUST");
  EXPECT_TRUE(problems.empty()) << what << ": " << (problems.empty() ? "" : problems.front());
  return changed;
}

class BatchedRun : public ::testing::TestWithParam<int> {};

TEST_P(BatchedRun, AFailureOrAKillLeavesWholeBatches) {
  const int mode = GetParam();
  TempHome base;
  fill(base.path());
  Records before;
  {
    StorageSession s(base.path());
    ASSERT_TRUE(s.open());
    before = s.stored();
    ASSERT_EQ(before.size(), static_cast<std::size_t>(kRecords));
  }
  long operations = 0;
  {
    TempHome home;
    fs::copy(base.path(), home.path(), fs::copy_options::recursive);
    CountedFaults none;
    ASSERT_EQ(run_batched(home.path(), mode, &none), kSelected);
    operations = none.count();
    ASSERT_EQ(check_home(home.path(), before, mode, "no failure"), kSelected);
  }
  // Four batches: each a journal append and its page writes.
  ASSERT_GT(operations, 8);
  struct Fault {
    const char* name;
    std::function<void(CountedFaults&, long)> set;
    bool kill;
  };
  const Fault faults[] = {
      {"disk full at", [](CountedFaults& f, long n) { f.fail_at(n, ENOSPC); }, false},
      {"I/O error at", [](CountedFaults& f, long n) { f.fail_at(n, EIO); }, false},
      {"killed after", [](CountedFaults& f, long n) { f.kill_after(n); }, true},
  };
  for (const Fault& f : faults) {
    for (long n = 1; n <= operations; ++n) {
      const std::string what = std::string(f.name) + " operation " + std::to_string(n);
      TempHome home;
      fs::copy(base.path(), home.path(), fs::copy_options::recursive);
      CountedFaults counted;
      f.set(counted, f.kill ? n - 1 : n);
      const long shown = run_batched(home.path(), mode, &counted);
      const int changed = check_home(home.path(), before, mode, what);
      // What the user was told is what the files hold (a kill leaves no
      // one to tell).
      if (!f.kill) {
        EXPECT_EQ(shown, changed) << what;
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, BatchedRun, ::testing::Values(4, 5),
                         [](const auto& info) { return info.param == 4 ? "Update" : "Delete"; });

}  // namespace
}  // namespace zel
