// The multi-record update and delete run on a small view of several index
// groups: the patterns, the count, the key that moves a record further on,
// F1 during the run, deleting every record, a query that selects nothing,
// and the hand-backs; after each run the files on disk are read back and
// must hold together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <regex>
#include <filesystem>
#include <optional>

#include "shared/eval/query_compiler.h"
#include "entry_fixture.h"
#include "shared/eval/query_key_range.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"

namespace zel {
namespace {

// A keyboard that reads the script and, at the n-th look for a waiting key,
// finds F1 waiting: the user stops the run after n - 1 records.
class StopAfter : public Keyboard {
 public:
  StopAfter(const std::string& keys, int n) : script_(parse_key_script(keys), nullptr), n_(n) {}
  Key wait(const Screen& s) override { return script_.wait(s); }
  std::optional<Key> poll(const Screen&, const KeyWanted&) override {
    if (--n_ != 0) return std::nullopt;
    Key k;
    k.extended = true;
    k.scan = scan::F1;
    return k;
  }
  void show(const Screen&) override {}

 private:
  KeyScript script_;
  int n_;
};

// Twelve records over four groups of capacity 4 (key order below; ids in
// the order of adding).
const char* const kNames[] = {"KILO", "ALPHA", "GOLF", "DELTA", "LIMA", "BRAVO",
                              "HOTEL", "ECHO", "JULIET", "CHARLI", "INDIA", "FOXTRT"};

class MultiRun : public ::testing::Test {
 protected:
  // One indexed field: the run hands back without index work.
  MultiRun() : fx({{"NAME: ", 6, 1, ""}, {"CITY: ", 5, 0, ""}, {"QTY: ", 3, 0, "$D"}}) { add_all(); }

  void add_all() {
    std::string keys = "A";
    int qty = 1;
    for (const char* name : kNames) {
      keys += record_keys(name, qty % 2 ? "ODD" : "EVEN", std::to_string(qty));
      ++qty;
    }
    ASSERT_EQ(fx.run(keys + "{F1}E").state_code, 110);
  }

  // The view's files on their slots again, as ZELHUB opens them after a
  // run that closed them.
  void reopen() {
    ViewFiles files(fx.host());
    FileSlots& slots = fx.host().files();
    const bool log = slots.is_open(view_slot::kLog) || files.open_log() == FileError::none;
    const bool index = slots.is_open(view_slot::kIndex) || files.open_index() == FileError::none;
    const bool data = slots.is_open(view_slot::kData) || files.open_data() == FileError::none;
    EXPECT_TRUE(log && index && data);
  }

  // Runs ZELENTRY as ZELASK hands over for run mode 4 or 5.
  HandOverSeen run(int mode, const std::string& query, const std::vector<std::string>& patterns,
                   const std::string& keys = "{SNAP} ", int stop_at = 0) {
    reopen();
    CommonState& st = fx.st();
    st.query = query;
    if (!query.empty()) {
      EXPECT_TRUE(compile_query(st).ok()) << query;
    }
    st.browse_pos = 1;
    st.key_range_on = 0;
    st.key_op = 0;
    st.key_first_group = 0;
    if (!query.empty()) derive_query_key_range(st);
    for (int f = 1; f <= st.field_count; ++f)
      st.upd_value(f) = static_cast<std::size_t>(f) <= patterns.size() ? patterns[static_cast<std::size_t>(f - 1)] : "";
    st.run_mode = static_cast<std::int16_t>(mode);
    st.return_code = 7;
    st.out_kind = 0;
    fx.seen = HandOverSeen{};
    fx.snaps.clear();
    if (stop_at > 0)
      fx.host().machine().keyboard = std::make_unique<StopAfter>(keys, stop_at);
    else
      fx.t.keys(keys, [this](const Screen& s) { fx.snaps.push_back(s.as_text()); });
    st.state_code = 0;
    try {
      fx.host().run("ZELENTRY");
    } catch (const KeysExhausted&) {
      ADD_FAILURE() << "the keys ran out on this screen:\n" << fx.t.screen().as_text();
    }
    return fx.seen;
  }

  // The records in key order as the files on disk hold them: the control
  // file's table, the index blocks and the data records; every fault found
  // on the way is added to `faults`.
  std::vector<std::string> on_disk(std::vector<std::string>& faults) {
    fx.host().files().close_all();
    // Keys for the recovery note and for the note of a view left empty.
    fx.t.keys("  ");
    // A change the journal holds but the control file does not is brought
    // back as the next opening of the view would.
    if (!recover_view_files(fx.host())) faults.push_back("the files cannot be recovered");
    reopen();
    CommonState& st = fx.st();
    st.group_count = 0;
    st.loaded_group = 0;
    st.group_dirty = 0;
    std::vector<std::string> out;
    const ControlHeader h = read_control_header(fx.host());
    if (h == ControlHeader::empty) return out;
    if (h != ControlHeader::read) {
      faults.push_back("the control header");
      return out;
    }
    ViewFiles files(fx.host());
    if (!files.read_group_table()) {
      faults.push_back(std::string("the group table: ") + describe(files.fault()));
      return out;
    }
    std::vector<int> seen(static_cast<std::size_t>(st.last_id) + 1, 0);
    for (int g = 1, steps = 0; g != 0 && steps < st.group_count; ++steps, g = st.group_tab(3, g)) {
      if (!files.read_group(g)) faults.push_back("group " + std::to_string(g));
      for (int i = 1; i <= st.loaded_count; ++i) {
        const int id = st.entry_id(i);
        if (id < 1 || id > st.last_id || ++seen[static_cast<std::size_t>(id)] > 1) {
          faults.push_back("id " + std::to_string(id));
          continue;
        }
        files.read_data_record(id);
        if (st.entry_text(i).substr(0, 6) != st.dat_rec.substr(0, 6)) faults.push_back("entry of id " + std::to_string(id));
        if (!out.empty() && out.back().substr(0, 6) > st.dat_rec.substr(0, 6)) faults.push_back("key order");
        out.push_back(st.dat_rec);
      }
    }
    if (static_cast<int>(out.size()) != st.last_id || st.record_count != st.last_id) faults.push_back("counts");
    return out;
  }

  // on_disk, expecting no fault.
  std::vector<std::string> records() {
    std::vector<std::string> faults;
    std::vector<std::string> r = on_disk(faults);
    EXPECT_EQ(faults, std::vector<std::string>{});
    return r;
  }

  std::string count_message() const { return fx.snaps.empty() ? "" : fx.snaps.back(); }

  EntryFixture fx;
};

bool shows(const std::string& screen, const std::string& text) { return screen.find(text) != std::string::npos; }

TEST_F(MultiRun, UpdatePatternsChangeTheSelectedRecordsOnly) {
  const struct {
    const char* query;
    std::vector<std::string> patterns;
    const char* count;
    const char* golf;   // GOLF (qty 3, ODD) afterwards
    const char* delta;  // DELTA (qty 4, EVEN)
  } cases[] = {
      {"#2=ODD", {"", "*X*"}, " 6  RECORDS UPDATED", "GOLF  OXD  3  ", "DELTA EVEN 4  "},
      {"#2=EVEN", {"", "!"}, " 6  RECORDS UPDATED", "GOLF  OXD  3  ", "DELTA      4  "},
      {"#3>5", {"", "", "77"}, " 7  RECORDS UPDATED", "GOLF  OXD  3  ", "DELTA      4  "},
      // A pattern longer than the field is cut to it.
      {"#1=GOLF", {"", "AB**EF"}, " 1  RECORDS UPDATED", "GOLF  ABD E3  ", "DELTA      4  "},
      // A constant longer than the key: FOXTRT is compared over 6 characters.
      {"#1>=FOXTRTA", {"", "", "8"}, " 7  RECORDS UPDATED", "GOLF  ABD E8  ", "DELTA      4  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const HandOverSeen h = run(4, c.query, c.patterns);
    EXPECT_TRUE(shows(count_message(), c.count)) << count_message();
    EXPECT_EQ(h.program, "ZELHUB");
    EXPECT_EQ(h.state_code, 0);
    const std::vector<std::string> r = records();
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r[6], c.golf);
    EXPECT_EQ(r[3], c.delta);
  }
}

TEST_F(MultiRun, APatternOnTheKeyTakesTheWholeWayOfAnUpdateAlike) {
  // Patterns outside the index change the records in place; with a pattern
  // on the key (one that keeps it) each record goes the way of an update of
  // its entry too: the records come out the same.
  const HandOverSeen h = run(4, "#2=ODD", {"******", "*X*", "!"});
  EXPECT_TRUE(shows(count_message(), " 6  RECORDS UPDATED")) << count_message();
  EXPECT_EQ(h.program, "ZELHUB");
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(r[6], "GOLF  OXD     ");
  EXPECT_EQ(r[3], "DELTA EVEN 4  ");
  run(4, "#2=OXD", {"", "AB**EF", "12"});
  EXPECT_EQ(records()[6], "GOLF  ABD E12 ");
}

TEST_F(MultiRun, AKeyMovedFurtherOnIsChangedAndCountedOnce) {
  // Every key begins with Z afterwards: each record moves past the ones
  // not yet met, and is met again at the end of the walk.
  const HandOverSeen h = run(4, "#2=ODD OR #2=EVEN", {"Z"});
  EXPECT_TRUE(shows(count_message(), " 12  RECORDS UPDATED")) << count_message();
  EXPECT_EQ(h.state_code, 0);
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 12u);
  for (const std::string& rec : r) EXPECT_EQ(rec[0], 'Z') << rec;
  EXPECT_EQ(r.front(), "ZCHO  EVEN 8  ");
}

TEST_F(MultiRun, DeletingTheSelectedRecordsRenumbersAndCounts) {
  run(5, "#2=ODD", {});
  EXPECT_TRUE(shows(count_message(), " 6  RECORDS DELETED")) << count_message();
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 6u);
  for (const std::string& rec : r) EXPECT_EQ(rec.substr(6, 4), "EVEN") << rec;
  EXPECT_EQ(fx.st().last_id, 6);
}

TEST_F(MultiRun, DeletingEveryRecordStopsWhenTheFileIsEmpty) {
  run(5, "#3>0", {});
  EXPECT_TRUE(shows(count_message(), " 12  RECORDS DELETED")) << count_message();
  EXPECT_EQ(records(), std::vector<std::string>{});
  EXPECT_EQ(fx.st().next_id, 1);
  EXPECT_EQ(fx.st().group_count, 0);
}

TEST_F(MultiRun, AQueryThatSelectsNothingReportsNone) {
  const std::string before = fx.data();
  run(4, "#2=NONE", {"", "X"});
  EXPECT_TRUE(shows(count_message(), " 0  RECORDS UPDATED")) << count_message();
  run(5, "#1=ZULU", {});
  EXPECT_TRUE(shows(count_message(), " 0  RECORDS DELETED")) << count_message();
  EXPECT_EQ(fx.data(), before);
  EXPECT_EQ(records().size(), 12u);
}

TEST_F(MultiRun, NothingToDoGoesBackToZelask) {
  const std::string before = fx.data();
  // A deletion without a query, and an update without a value.
  for (const int mode : {5, 4}) {
    SCOPED_TRACE(mode);
    const HandOverSeen h = run(mode, mode == 5 ? "" : "#2=ODD", {"", "   "}, "");
    EXPECT_EQ(h.program, "ZELASK");
    EXPECT_EQ(h.return_code, 7);
  }
  EXPECT_EQ(fx.data(), before);
}

TEST_F(MultiRun, F1StopsTheRunAfterTheRecordsChangedSoFar) {
  // F1 is found waiting when the fifth record is looked at: four are
  // changed (every record selected), the count says so, and the files
  // on disk hold the four changes whole.
  for (const int mode : {4, 5}) {
    SCOPED_TRACE(mode);
    const HandOverSeen h = run(mode, "#3>0", {"", "!"}, " ", 5);
    EXPECT_TRUE(shows(fx.t.screen().as_text(), mode == 4 ? " 4  RECORDS UPDATED" : " 4  RECORDS DELETED"))
        << fx.t.screen().as_text();
    EXPECT_EQ(h.program, "ZELASK");
    EXPECT_EQ(h.return_code, 7);
    EXPECT_TRUE(fx.host().files().is_open(view_slot::kIndex)) << "another run follows on the open files";
    const std::vector<std::string> r = records();
    if (mode == 4) {
      ASSERT_EQ(r.size(), 12u);
      EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const std::string& s) { return s.substr(6, 5) == "     "; }), 4);
    } else {
      EXPECT_EQ(r.size(), 8u);
    }
  }
}

TEST_F(MultiRun, ABadIndexEntryStopsTheRunWithTheFilesWritten) {
  // The third entry of the first group, as memory holds it, names an id
  // past last_id.
  CommonState& st = fx.st();
  ViewFiles files(fx.host());
  ASSERT_TRUE(files.load_group(1));
  st.entry_id(3) = 99;
  const HandOverSeen h = run(4, "#3>0", {"", "X"}, "{SNAP} {SNAP} ");
  ASSERT_EQ(fx.snaps.size(), 2u);
  EXPECT_TRUE(shows(fx.snaps[0], "36- 3  99  BAD DATA")) << fx.snaps[0];
  EXPECT_TRUE(shows(fx.snaps[1], " 2  RECORDS UPDATED")) << fx.snaps[1];
  EXPECT_EQ(h.program, "ZELHUB");
  // The two records before it were changed and are on disk.
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(r[0].substr(6, 5), "XVEN ");
  EXPECT_EQ(r[1].substr(6, 5), "XVEN ");
  EXPECT_EQ(r[2].substr(6, 5), "EVEN ");
}

TEST_F(MultiRun, AControlFileThatCannotBeStoredEndsTheProgramAfterTheCount) {
  // The new control file cannot be made: a directory holds its name.
  const std::filesystem::path fresh = fx.t.home().path() / "B" / "CUST.CTL$";
  std::filesystem::create_directory(fresh);
  const std::string control = fx.control();
  const HandOverSeen h = run(4, "#2=ODD", {"", "*X"}, "{SNAP} {SNAP} ");
  ASSERT_EQ(fx.snaps.size(), 2u);
  EXPECT_TRUE(shows(fx.snaps[0], "05-CANNOT STORE B:CUST IN DRIVE B:")) << fx.snaps[0];
  EXPECT_TRUE(shows(fx.snaps[1], " 6  RECORDS UPDATED")) << fx.snaps[1];
  // Without a task: to ZELTOP, as the run came from the top menu's view.
  EXPECT_EQ(h.program, "ZELTOP");
  EXPECT_EQ(fx.control(), control);
  std::filesystem::remove(fresh);
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const std::string& s) { return s.substr(6, 3) == "OXD"; }), 6);
}

TEST_F(MultiRun, ARecordWhoseChangeFailsTakesItsBatchBack) {
  // The group table has room for no further group, so a key that moves
  // cannot be placed again (05): the update of JULIET (to IULIET) fails.
  // INDIA, met before it, keeps its key and gets OXD for ODD.
  CommonState& st = fx.st();
  std::vector<Text> keys;
  for (int g = 1; g <= st.group_count; ++g) keys.push_back(st.group_key(g));
  st.group_key.dim({st.group_count});
  for (int g = 1; g <= st.group_count; ++g) st.group_key(g) = keys[static_cast<std::size_t>(g - 1)];
  const struct {
    int batch;
    const char* count;
    const char* india;
  } cases[] = {
      {2, " 0  RECORDS UPDATED", "INDIA ODD  11 "},  // INDIA's batch is JULIET's: taken back whole
      {1, " 1  RECORDS UPDATED", "INDIA OXD  11 "},  // a batch of its own: kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.batch);
    fx.host().add_program("ZELENTRY", [b = c.batch] { return make_entry_batched(RunBatch{b, 100}); });
    run(4, "#1>HZ", {"I", "*X"}, "{SNAP} {SNAP} ");
    ASSERT_EQ(fx.snaps.size(), 2u);
    EXPECT_TRUE(shows(fx.snaps[0], "05-CANNOT STORE B:CUST IN DRIVE B:")) << fx.snaps[0];
    EXPECT_TRUE(shows(fx.snaps[1], c.count)) << fx.snaps[1];
    const std::vector<std::string> r = records();
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r[8], c.india);
    EXPECT_EQ(r[9], "JULIETODD  9  ");
  }
}

// The runs above in small batches: each batch is its own journaled
// change, the walk goes on from one to the next, and the renumbering of
// the deletion and the keys that move stay right across them.
class MultiRunInBatches : public MultiRun, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    fx.host().add_program("ZELENTRY", [b = GetParam()] { return make_entry_batched(RunBatch{b, 100}); });
  }
};

TEST_P(MultiRunInBatches, DeletionsRenumberAcrossBatches) {
  run(5, "#2=ODD", {});
  EXPECT_TRUE(shows(count_message(), " 6  RECORDS DELETED")) << count_message();
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 6u);
  for (const std::string& rec : r) EXPECT_EQ(rec.substr(6, 4), "EVEN") << rec;
  EXPECT_EQ(fx.st().last_id, 6);
  run(5, "#3>0", {});
  EXPECT_TRUE(shows(count_message(), " 6  RECORDS DELETED")) << count_message();
  EXPECT_EQ(records(), std::vector<std::string>{});
}

TEST_P(MultiRunInBatches, KeysMovedFurtherOnAreChangedOnce) {
  run(4, "#2=ODD OR #2=EVEN", {"Z"});
  EXPECT_TRUE(shows(count_message(), " 12  RECORDS UPDATED")) << count_message();
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 12u);
  for (const std::string& rec : r) EXPECT_EQ(rec[0], 'Z') << rec;
  EXPECT_EQ(r.front(), "ZCHO  EVEN 8  ");
}

TEST_P(MultiRunInBatches, F1KeepsTheBatchInProgress) {
  // F1 waits at the fifth record: the four before it are on disk, whole
  // batches and the part of one, and the count says four.
  run(4, "#3>0", {"", "!"}, " ", 5);
  EXPECT_TRUE(shows(fx.t.screen().as_text(), " 4  RECORDS UPDATED")) << fx.t.screen().as_text();
  const std::vector<std::string> r = records();
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const std::string& s) { return s.substr(6, 5) == "     "; }), 4);
}

INSTANTIATE_TEST_SUITE_P(Records, MultiRunInBatches, ::testing::Values(1, 3, 5));

TEST(MultiRunTwoIndexes, ChangesHandOverToZelhubForTheOtherIndexes) {
  EntryFixture fx;  // NAME and CITY are indexed
  ASSERT_EQ(fx.run("A" + record_keys("ALPHA", "ROME", "1") + record_keys("BRAVO", "OSLO", "2") + "{F1}E").state_code,
            110);
  CommonState& st = fx.st();
  st.query = "#1=ALPHA";
  ASSERT_TRUE(compile_query(st).ok());
  derive_query_key_range(st);
  st.upd_value(2) = "BERN";
  st.run_mode = 4;
  st.return_code = 7;
  st.state_code = 0;
  const HandOverSeen h = fx.run(" ", 0);
  EXPECT_EQ(h.program, "ZELHUB");
  EXPECT_EQ(h.state_code, 104);
  EXPECT_EQ(fx.data(), "ALPHA BERN 1  BRAVO OSLO 2  ");
  EXPECT_EQ(fx.log().substr(fx.log().size() - 36), "UP 1 ALPHA ROME \r\nUP 1 ALPHA BERN \r\n");
  EXPECT_FALSE(fx.host().files().is_open(view_slot::kData));
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// A file operation that fails somewhere in a run (the disk full at the n-th
// one): a record change it strikes is refused and stops the run; one that
// strikes the control file at the end leaves the changes in the journal,
// which the next opening replays. Either way the count says how many were
// changed, and the files hold exactly those, whole.
class MultiRunFault : public MultiRun, public ::testing::WithParamInterface<std::tuple<int, long>> {};

TEST_P(MultiRunFault, StopsWithTheChangesBeforeItWhole) {
  const auto [mode, n] = GetParam();
  CountedFaults faults;
  faults.fail_at(n, ENOSPC);
  fx.host().files().set_faults(&faults);
  run(mode, "#3>0", {"", "!"}, "    ");
  fx.host().files().set_faults(nullptr);
  std::smatch m;
  const std::string screen = fx.t.screen().as_text();
  const std::regex count(" ([0-9]+)  RECORDS (UPDATED|DELETED)");
  ASSERT_TRUE(std::regex_search(screen, m, count)) << screen;
  const long changed = std::stol(m[1]);
  const std::vector<std::string> r = records();
  if (mode == 4) {
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const std::string& s) { return s.substr(6, 5) == "     "; }),
              changed);
  } else {
    EXPECT_EQ(static_cast<long>(r.size()), 12 - changed);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFewOperations, MultiRunFault,
                         ::testing::Combine(::testing::Values(4, 5), ::testing::Values(1L, 2L, 3L, 5L, 8L, 13L, 21L, 34L, 55L, 89L)));

}  // namespace
}  // namespace zel
