// A session of adds, updates (with and without a new key), deletes that
// renumber, group splits and drops, and an ended entry, run once for every
// file operation it makes, with that operation failing (disk full, I/O
// error) or with every operation from it on lost, as a kill loses them.
// After each run the view is opened again through recovery and must be
// consistent, hold every acknowledged change and no refused one, and take
// a further record.

#include <cerrno>
#include <functional>
#include <optional>

#include "../monkey/view_check.h"
#include "platform/file_faults.h"
#include "storage_session.h"

namespace zel {
namespace {

struct Op {
  enum Kind { add, change, remove, end } kind;
  std::string key, new_key, city;
};

std::vector<Op> script() {
  std::vector<Op> ops;
  auto key = [](int n) { return std::to_string(20000 + n); };
  // Keys in mixed order, so that groups of 4 split in the middle too.
  for (int n : {5, 1, 9, 3, 7, 2, 8, 4, 6, 10, 12, 11}) ops.push_back({Op::add, key(n), "", "CITY" + key(n)});
  ops.push_back({Op::change, key(3), key(3), "SALEM"});        // the index text changes, not the key
  ops.push_back({Op::remove, key(1), "", ""});                 // the highest id moves into id 2
  ops.push_back({Op::end, "", "", ""});                        // data entry ends: the control file
  ops.push_back({Op::change, key(9), key(0), "MOVED"});        // a new key: the entry moves
  ops.push_back({Op::remove, key(2), "", ""});
  ops.push_back({Op::remove, key(4), "", ""});
  ops.push_back({Op::remove, key(5), "", ""});                 // a group empties and leaves the chain
  ops.push_back({Op::add, key(13), "", "LATE"});
  ops.push_back({Op::change, key(12), key(12), "TWELVE"});
  return ops;
}

// What the records are once `op` is acknowledged.
Records after(StorageSession& s, Records r, const Op& op) {
  switch (op.kind) {
    case Op::add: r[op.key] = s.record_of(s.values_of(op.key, op.city)); break;
    case Op::change: {
      std::string rec = r[op.key];
      r.erase(op.key);
      std::map<int, std::string> v{{s.st().key_field, op.new_key}, {5, op.city}};
      r[op.new_key] = s.record_of(v, rec);
      break;
    }
    case Op::remove: r.erase(op.key); break;
    case Op::end: break;
  }
  return r;
}

bool run(StorageSession& s, const Op& op) {
  switch (op.kind) {
    case Op::add: return s.add(op.key, op.city);
    case Op::change: return s.change(op.key, op.new_key, op.city);
    case Op::remove: return s.remove(op.key);
    case Op::end: return s.end_entry();
  }
  return false;
}

struct Outcome {
  Records acknowledged;             // every acknowledged change applied
  std::optional<Records> in_flight; // also the change a kill cut off
  long operations = 0;
};

// Runs the session with `faults` installed; a kill ends it where it strikes.
Outcome session(const std::filesystem::path& home, SyncLevel sync, CountedFaults& faults, bool kill) {
  Outcome out;
  StorageSession s(home, sync);
  s.files().set_faults(&faults);
  if (!s.open()) return out;
  for (const Op& op : script()) {
    const Records next = after(s, out.acknowledged, op);
    const bool ok = run(s, op);
    if (kill && faults.struck()) {
      out.in_flight = next;
      break;
    }
    if (ok) out.acknowledged = next;
  }
  if (!(kill && faults.struck())) s.end_entry();
  out.operations = faults.count();
  s.files().set_faults(nullptr);
  return out;
}

// Opens the home again through recovery and checks it against the outcome.
void check_home(const std::filesystem::path& home, SyncLevel sync, const Outcome& o, const std::string& what) {
  {
    StorageSession s(home, sync);
    ASSERT_TRUE(s.open()) << what << ": the view is refused; last message: "
                          << (s.shown().empty() ? "" : s.shown().back());
    EXPECT_FALSE(std::filesystem::exists(home / "B" / "CUST.JNL")) << what;
    // Recovery alone brings the files back: the index is never rebuilt.
    for (const std::string& row : s.shown()) EXPECT_EQ(row.find("REBUILT"), std::string::npos) << what << ": " << row;
    const Records now = s.stored();
    if (now != o.acknowledged) {
      EXPECT_TRUE(o.in_flight && now == *o.in_flight)
          << what << ": " << now.size() << " records on disk, " << o.acknowledged.size() << " acknowledged";
    }
    // The view works on: one more record, and the entry ends.
    EXPECT_TRUE(s.add("29999", "AFTER")) << what;
    EXPECT_TRUE(s.end_entry()) << what;
  }
  const std::vector<std::string> problems = view_problems(home, "CUST");
  EXPECT_TRUE(problems.empty()) << what << ": " << (problems.empty() ? "" : problems.front());
}

class FaultInjection : public ::testing::TestWithParam<SyncLevel> {};

TEST_P(FaultInjection, EveryAcknowledgedChangeSurvivesEveryFailure) {
  const SyncLevel sync = GetParam();
  // A clean run counts the operations and must itself acknowledge everything.
  long operations = 0;
  {
    TempHome home;
    make_storage_home(home.path());
    CountedFaults none;
    const Outcome clean = session(home.path(), sync, none, false);
    operations = clean.operations;
    Records expected;
    StorageSession model(home.path(), sync);
    ASSERT_TRUE(model.open());
    for (const Op& op : script()) expected = after(model, expected, op);
    ASSERT_EQ(clean.acknowledged, expected);
    check_home(home.path(), sync, clean, "no failure");
  }
  ASSERT_GT(operations, 40);
  struct Mode {
    const char* name;
    std::function<void(CountedFaults&, long)> set;
    bool kill;
  };
  const Mode modes[] = {
      {"disk full at", [](CountedFaults& f, long n) { f.fail_at(n, ENOSPC); }, false},
      {"I/O error at", [](CountedFaults& f, long n) { f.fail_at(n, EIO); }, false},
      {"killed after", [](CountedFaults& f, long n) { f.kill_after(n); }, true},
  };
  for (const Mode& m : modes) {
    for (long n = 1; n <= operations; ++n) {
      TempHome home;
      make_storage_home(home.path());
      CountedFaults faults;
      m.set(faults, m.kill ? n - 1 : n);
      const Outcome o = session(home.path(), sync, faults, m.kill);
      check_home(home.path(), sync, o, std::string(m.name) + " operation " + std::to_string(n));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A recovery that is itself interrupted (killed after any of its file
// operations, or failing at one) leaves files that the next start recovers.
TEST(FaultInjection, AnInterruptedRecoveryIsDoneAgain) {
  TempHome base;
  make_storage_home(base.path());
  // The session dies just before the ended entry's control file, with a
  // journal holding every change.
  const std::vector<Op> ops = script();
  Outcome o;
  {
    StorageSession s(base.path());
    ASSERT_TRUE(s.open());
    for (const Op& op : ops) {
      if (op.kind == Op::end) break;
      o.acknowledged = after(s, o.acknowledged, op);
      ASSERT_TRUE(run(s, op));
    }
  }
  ASSERT_TRUE(std::filesystem::exists(base.path() / "B" / "CUST.JNL"));
  // How many operations a clean recovery makes.
  long recovery_ops = 0;
  {
    TempHome home;
    std::filesystem::copy(base.path(), home.path(), std::filesystem::copy_options::recursive);
    CountedFaults count;
    StorageSession s(home.path());
    s.files().set_faults(&count);
    ASSERT_TRUE(s.open());
    recovery_ops = count.count();
  }
  ASSERT_GT(recovery_ops, 5);
  for (long n = 0; n < recovery_ops; ++n) {
    for (bool kill : {true, false}) {
      TempHome home;
      std::filesystem::copy(base.path(), home.path(), std::filesystem::copy_options::recursive);
      {
        CountedFaults faults;
        if (kill)
          faults.kill_after(n);
        else
          faults.fail_at(n + 1, ENOSPC);
        StorageSession s(home.path());
        s.files().set_faults(&faults);
        s.open();
        s.files().set_faults(nullptr);
      }
      check_home(home.path(), SyncLevel::normal, o,
                 std::string(kill ? "recovery killed after " : "recovery failing at ") + std::to_string(n));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sync, FaultInjection, ::testing::Values(SyncLevel::normal, SyncLevel::full),
                         [](const auto& info) { return info.param == SyncLevel::full ? "Full" : "Normal"; });

}  // namespace
}  // namespace zel
