// Adding records in random key order and deleting some of them again, on a
// view with index groups of 40 entries in blocks of 256 words (a 30-byte
// entry text: 16 entries a block, 3 blocks a group). Each add and delete is
// one acknowledged change, as data entry makes it (through the journal);
// the argument is the sync setting: 0 off, 1 normal, 2 full.

#include <benchmark/benchmark.h>

#include "bench_view.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shared/views/record_update.h"
#include "shared/views/view_files.h"
#include "test_host.h"

namespace zel {
namespace {

constexpr int kAdds = 30000;
constexpr int kDeletes = 10000;

// A master view of three fields: a 20-character key and a 10-character
// field in the index, and 20 characters only in the data file.
class BenchView {
 public:
  explicit BenchView(int sync) : rng_(7) {
    t_.host().files().set_sync_level(static_cast<SyncLevel>(sync));
    CommonState& s = t_.state();
    lay_out_fields(s, {20, 10, 20});
    s.field_attr(11, 1) = 1;
    s.field_attr(11, 2) = 21;
    s.key_field = 1;
    s.key_len = 20;
    s.ctl_key_len = 20;
    s.ind_len = 30;
    bench_file_set(s, "BENCH");
    files_ = std::make_unique<ViewFiles>(t_.host());
    update_ = std::make_unique<RecordUpdate>(*files_);
    files_->open_log();
    files_->open_index();
    files_->open_data();
  }

  std::string random_text(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>('A' + rng_() % 26);
    return out;
  }

  void add() {
    CommonState& s = t_.state();
    keys_.push_back(random_text(20));
    s.field_value(1) = keys_.back();
    s.field_value(2) = random_text(10);
    s.field_value(3) = random_text(20);
    s.dat_rec.assign(50, ' ');
    update_->update_mode = 0;
    update_->rebuild_entry = 0;
    update_->log_code = "AD";
    files_->begin_change();
    if (!update_->add_record() || !files_->commit_change()) std::abort();
  }

  // Deletes a random record, found by its key as data entry finds it.
  void remove() {
    CommonState& s = t_.state();
    const int id = 1 + static_cast<int>(rng_() % keys_.size());
    s.field_value(1) = keys_[static_cast<std::size_t>(id - 1)];
    if (!update_->find_group(s.key_len)) std::abort();
    for (int g = update_->cur_group;;) {
      int pos = 0;
      for (int i = 1; i <= s.loaded_count && pos == 0; ++i)
        if (s.entry_id(i) == id) pos = i;
      if (pos > 0) {
        update_->cur_group = g;
        update_->cur_pos = pos;
        break;
      }
      g = s.group_tab(3, g);  // an equal key in the next group
      if (g == 0 || !files_->load_group(g)) std::abort();
    }
    update_->keep_id = 0;
    update_->top_freed = 0;
    files_->begin_change();
    files_->log_line("DE", id, s.entry_text(update_->cur_pos));
    if (!update_->delete_entry() || !update_->renumber() || !files_->commit_change()) std::abort();
    keys_[static_cast<std::size_t>(id - 1)] = keys_.back();
    keys_.pop_back();
  }

  void save() {
    if (!files_->write_back_group() || !files_->write_control_file()) std::abort();
  }

 private:
  TestHost t_;
  std::mt19937 rng_;
  std::vector<std::string> keys_;  // record id - 1
  std::unique_ptr<ViewFiles> files_;
  std::unique_ptr<RecordUpdate> update_;
};

void BM_Add(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<BenchView>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    for (int i = 0; i < kAdds; ++i) view->add();
    view->save();
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(kAdds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_DeleteAfterAdding(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<BenchView>(static_cast<int>(state.range(0)));
    for (int i = 0; i < kAdds; ++i) view->add();
    state.ResumeTiming();
    for (int i = 0; i < kDeletes; ++i) view->remove();
    view->save();
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(kDeletes) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(0)->Arg(1);
BENCHMARK(BM_DeleteAfterAdding)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Arg(0)->Arg(1);
// sync full forces the journal to the disk at every change: fewer changes.
void BM_AddFull(benchmark::State& state) {
  constexpr int kFullAdds = 500;
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<BenchView>(2);
    state.ResumeTiming();
    for (int i = 0; i < kFullAdds; ++i) view->add();
    view->save();
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(kFullAdds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddFull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
