// The sort of a report: 30,000 records of the demo's ORDERS shape in random
// key order, sorted by the item (text) and the unit price (numeric) into
// INDEX.SRT and CONTROL.SRT, beside one read of the data file in key
// order. With ZEL_BENCH_ROWS set, the rows are also written there as
// "item|price" lines for bench/sort_vs_sqlite.sh.

#include <benchmark/benchmark.h>

#include "bench_view.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "order/record_scan.h"
#include "shared/eval/sort_key_plan.h"
#include "order/sort_run.h"
#include "shared/views/record_update.h"
#include "shared/views/view_files.h"
#include "test_host.h"

namespace zel {
namespace {

constexpr int kRecords = 30000;

// Order no. (6, key), customer (5), date (10), item (20), quantity (5),
// unit price (9), amount (10), status (1).
class OrdersView {
 public:
  OrdersView() {
    CommonState& s = t_.state();
    lay_out_fields(s, {6, 5, 10, 20, 5, 9, 10, 1});
    s.field_mask(5) = "%I";
    s.field_mask(6) = "%D";
    s.field_mask(7) = "%D";
    s.field_attr(11, 1) = 1;
    s.key_field = 1;
    // The three lengths that follow equal the width of field 1 in the layout above and must change
    // with it.
    s.key_len = 6;
    s.ctl_key_len = 6;
    s.ind_len = 6;
    s.cfg_group_capacity = 40;
    bench_file_set(s, "ORDERS");
    files_ = std::make_unique<ViewFiles>(t_.host());
    RecordUpdate update(*files_);
    files_->open_log();
    files_->open_index();
    files_->open_data();
    const char* items[] = {"INK BLACK", "PENS BLUE (12)", "INK COLOR", "MONITOR STAND", "LABELS (100)", "DESK LAMP",
                           "CHAIR", "STAPLER", "FOLDERS (10)", "PAPER A4 500", "ENVELOPES (50)", "KEYBOARD"};
    std::mt19937 rng(11);
    std::vector<int> order_no(kRecords);
    // Steps of 3 keep the keys unique, and the largest, 100000 + 29999 * 3 = 189997, still has the
    // six digits of the key field.
    for (int i = 0; i < kRecords; ++i) order_no[static_cast<std::size_t>(i)] = 100000 + i * 3;
    std::shuffle(order_no.begin(), order_no.end(), rng);
    std::ofstream rows;
    if (const char* path = std::getenv("ZEL_BENCH_ROWS")) rows.open(path);
    for (int i = 0; i < kRecords; ++i) {
      const std::string item = items[rng() % 12];
      // The whole part runs from 0 to 299 and the cents from 10 to 99, so there are always two
      // decimals: draws of 12345 and 57 give 123.67. The longest price has 6 characters and fits
      // the 9 of field 6.
      const std::string price = std::to_string(rng() % 30000 / 100) + "." + std::to_string(10 + rng() % 90);
      const std::string values[] = {std::to_string(order_no[static_cast<std::size_t>(i)]), std::to_string(10000 + rng() % 200),
                                    "03/20/2025", item, std::to_string(1 + rng() % 40), price, "0", "S"};
      for (int f = 1; f <= 8; ++f) s.field_value(f) = values[f - 1];
      // Each record starts from blanks at full length, so nothing of the one before it stays in
      // the buffer.
      s.dat_rec.assign(static_cast<std::size_t>(s.dat_reclen), ' ');
      update.update_mode = 0;
      update.rebuild_entry = 0;
      update.log_code = "AD";
      if (!update.add_record()) std::abort();
      if (rows.is_open()) rows << item << '|' << price << '\n';
    }
    if (!files_->write_back_group() || !files_->write_control_file()) std::abort();
    // By item, then unit price.
    s.sort_spec(1, 1) = 4;
    // The first sort level is field 4, the item, with its full width of 20; the second is field 6,
    // the unit price, with 9. Both widths repeat the layout above.
    s.sort_spec(1, 2) = 1;
    s.sort_spec(1, 3) = 20;
    s.sort_spec(2, 1) = 6;
    s.sort_spec(2, 2) = 1;
    s.sort_spec(2, 3) = 9;
    // The length is derived from the sort levels, so they must be set first.
    s.sort_key_len = static_cast<std::int16_t>(SortKeyPlan(s, Date{}).key_len());
    s.adm_path = "C:";
    s.state_code = 0;
  }
  CommonState& state() { return t_.state(); }
  ViewFiles& files() { return *files_; }

 private:
  TestHost t_;
  // Declared after t_ and so destroyed before it, since it is built on the host that t_ owns.
  std::unique_ptr<ViewFiles> files_;
};

OrdersView& view() {
  // Built at the first call, which each benchmark makes ahead of its loop: the 30,000 adds are not
  // timed, and both benchmarks share the same files.
  static OrdersView v;
  return v;
}

void BM_SortByItemAndPrice(benchmark::State& bs) {
  OrdersView& v = view();
  for (auto _ : bs) {
    // Set again for each pass, so that no pass depends on the position the last one left.
    v.state().browse_pos = 1;
    const SortOutcome out = sort_records(v.files(), sort_batch_size(v.state()));
    // A sort that ends early would look fast, so a pass counts only with all 30,000 entries.
    if (out.kind != SortOutcome::Kind::sorted || out.entries != kRecords) bs.SkipWithError("sort failed");
  }
  bs.SetItemsProcessed(bs.iterations() * kRecords);
}
BENCHMARK(BM_SortByItemAndPrice)->Unit(benchmark::kMillisecond);

void BM_ReadDataFileInKeyOrder(benchmark::State& bs) {
  OrdersView& v = view();
  for (auto _ : bs) {
    v.state().browse_pos = 1;
    // A new scan for each pass; its construction is part of the measured time.
    RecordScan scan(v.files());
    int n = 0;
    while (scan.next() == RecordScan::Step::record) ++n;
    if (n != kRecords) bs.SkipWithError("read failed");
  }
  bs.SetItemsProcessed(bs.iterations() * kRecords);
}
BENCHMARK(BM_ReadDataFileInKeyOrder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
