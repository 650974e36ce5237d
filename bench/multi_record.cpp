// The multi-record update and delete of ZELENTRY over 30,000 records (and
// 15,000, to show the cost grows with the records, not faster) of which
// the query selects a third: one non-key field changed in each, or each
// deleted (with the renumbering that keeps the ids dense). The view
// has a 6-character key, groups of 40 entries in blocks of 256 words, and
// its files on disk; the run is ZELENTRY's own, started as ZELASK starts
// it, with the files' sync setting off as sqlite3's synchronous is off.
// scripts/zel-bench-multi runs the same UPDATE and DELETE in sqlite3
// beside it and prints the ratios.

#include <benchmark/benchmark.h>

#include "bench_view.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shared/eval/query_compiler.h"
#include "entry/entry.h"
#include "shared/eval/query_key_range.h"
#include "shared/views/record_update.h"
#include "shared/views/view_files.h"
#include "test_host.h"

namespace zel {
namespace {

// Ends zel where ZELENTRY hands over.
class Stop : public Program {
 public:
  void run(Host& host) override { host.end(0); }
};

// Fields: 1 the key (6 digits), 2 a note (10), 3 the status (1: every
// third record "C"), 4 an amount (9). Only the key is in the index.
class BenchView {
 public:
  BenchView(int records, SyncLevel sync) : records_(records) {
    t_.host().files().set_sync_level(sync);
    CommonState& s = t_.state();
    lay_out_fields(s, {6, 10, 1, 9});
    for (int f = 1; f <= 4; ++f) {
      s.field_attr(1, f) = static_cast<std::int16_t>(2 + f);
      s.field_attr(2, f) = 4;
      s.field_attr(4, f) = 8;
    }
    s.field_attr(11, 1) = 1;
    s.field_mask(4) = "%D";
    s.key_field = 1;
    s.key_len = 6;
    s.ctl_key_len = 6;
    s.ind_len = 6;
    s.max_records = 32000;
    bench_file_set(s, "BENCH");
    s.text_table(2, 40) = "UPDATE ";
    s.text_table(2, 14) = "DELETE ";
    if (s.query_conds.upper(0) < 7) s.query_conds.dim({7, 20});
    ViewFiles files(t_.host());
    files.open_log();
    files.open_index();
    files.open_data();
    RecordUpdate update(files);
    // The records in random key order, as a file grows.
    std::vector<int> keys(static_cast<std::size_t>(records_));
    for (int i = 0; i < records_; ++i) keys[static_cast<std::size_t>(i)] = 100000 + i;
    std::mt19937 rng(7);
    std::shuffle(keys.begin(), keys.end(), rng);
    for (int i = 0; i < records_; ++i) {
      s.field_value(1) = std::to_string(keys[static_cast<std::size_t>(i)]);
      s.field_value(2) = "OPEN      ";
      s.field_value(3) = i % 3 == 0 ? "C" : "O";
      s.field_value(4) = "   100.00";
      s.dat_rec.assign(static_cast<std::size_t>(s.dat_reclen), ' ');
      update.update_mode = 0;
      update.log_code = "AD";
      if (!update.add_record()) std::abort();
    }
    if (!files.write_back_group() || !files.write_control_file()) std::abort();
    s.loaded_group = 0;
    s.ctl_dirty = 0;
    t_.host().add_program("ZELENTRY", make_entry);
    for (const char* name : {"ZELHUB", "ZELASK", "ZELTOP"})
      t_.host().add_program(name, [] { return std::make_unique<Stop>(); });
  }

  // ZELENTRY's run as ZELASK hands it over: run mode 4 sets the note of
  // every cancelled record, run mode 5 deletes them.
  void run(int mode) {
    CommonState& s = t_.state();
    s.query = "#3=C";
    if (!compile_query(s).ok()) std::abort();
    s.browse_pos = 1;
    s.key_range_on = 0;
    s.key_op = 0;
    derive_query_key_range(s);
    s.upd_value(2) = mode == 4 ? "DONE" : "";
    s.run_mode = static_cast<std::int16_t>(mode);
    s.return_code = 7;
    s.state_code = 0;
    t_.keys(" ");  // the key that ends the pause after the count
    t_.host().run("ZELENTRY");
    const int selected = (records_ + 2) / 3;
    if (s.record_count != (mode == 5 ? records_ - selected : records_)) std::abort();
  }

 private:
  const int records_;
  TestHost t_;
};

void run_bench(benchmark::State& state, int mode, SyncLevel sync = SyncLevel::off) {
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<BenchView>(static_cast<int>(state.range(0)), sync);
    state.ResumeTiming();
    view->run(mode);
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>((state.range(0) + 2) / 3) *
                                                       static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// With sync = off, as sqlite3 runs beside it (synchronous off); the
// SyncNormal pair forces the files to the disk at the end, as zel does by
// default.
void BM_MultiUpdate(benchmark::State& state) { run_bench(state, 4); }
void BM_MultiDelete(benchmark::State& state) { run_bench(state, 5); }
void BM_MultiUpdateSyncNormal(benchmark::State& state) { run_bench(state, 4, SyncLevel::normal); }
void BM_MultiDeleteSyncNormal(benchmark::State& state) { run_bench(state, 5, SyncLevel::normal); }

BENCHMARK(BM_MultiUpdate)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MultiDelete)->Arg(15000)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MultiUpdateSyncNormal)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MultiDeleteSyncNormal)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
