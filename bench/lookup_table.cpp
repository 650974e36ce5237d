// Opening a view whose field looks up a 30,000-record file with a
// 20-character key: reading the definition and building the lookup table,
// beside reading the lookup file's index once, block by block.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "shared/eval/compute_compiler.h"
#include "shared/lookup/lookup_definition.h"
#include "shared/lookup/lookup_table.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/lookup/lookup_rows.h"
#include "shared/views/record_update.h"
#include "shared/views/view_files.h"
#include "test_host.h"

namespace zel {
namespace {

constexpr int kRecords = 30000;
constexpr int kIndexSlot = 9;

// The home: B:BIG (a 20-character key and a 20-character name, indexed by
// the key in blocks of 256 words, groups of 40) and its administration
// record; the view B:ORD whose field 2 looks up BIG and copies the name.
class LookupBench {
 public:
  LookupBench() {
    CommonState& s = t_.state();
    s.max_lookup_files = 10;
    s.lookup_last = 1024;
    s.lookup_space = 2000;
    s.block_words = 256;
    s.cfg_group_capacity = 40;
    s.data_drive = "B";
    s.dimension_arrays();
    std::ofstream(t_.home().path() / "B" / "BIG.SCR", std::ios::binary)
        << "1,1,20,1,2,2,0,0,1,1,1,0,0,0,0,0,\"CUSTOMER NO.: \"\r\n\"\",\"\",\"\"\r\n"
        << "2,1,20,21,0,0,0,0,0,0,0,0,0,0,0,0,\"NAME: \"\r\n\"\",\"\",\"\"\r\n";
    std::ofstream(t_.home().path() / "C" / "SCREEN.ADM", std::ios::binary)
        << untie_adm_record(AdmRecord{"B:BIG", "B:BIG", "BNCH", "AL", "CUSTOMER NO.", int16_bytes(20), ""});
    fill();
    // The view that needs the lookup.
    const struct { const char* label; int len; } fields[] = {{"ORDER: ", 6}, {"CUSTOMER: ", 20}, {"NAME: ", 20}};
    for (int f = 1; f <= 3; ++f) {
      s.field_label(f) = fields[f - 1].label;
      s.field_attr(3, f) = static_cast<std::int16_t>(fields[f - 1].len);
    }
    s.field_count = 3;
    s.scr_name = "B:ORD.SCR";
    s.field_stmt(2) = "LOOKUP CUSTOMER NO. IN-FILE BIG COPY NAME";
  }

  // Opening the view: its lookup definition read and its table built.
  void open_view() {
    CommonState& s = t_.state();
    s.state_code = 0;
    s.lookup_count = 0;
    ComputeRun run;
    if (!read_lookup_definition(t_.host(), 2, run) || build_lookup_tables(t_.host()) != 0) std::abort();
    if (lookup_entry_count(s, 2) != kRecords) std::abort();
  }

  // Every block of the index file read once.
  long read_index() {
    FileSlots& files = t_.host().files();
    if (files.open_random(kIndexSlot, "B:BIG.IND", 512, false) != FileError::none) std::abort();
    long bytes = 0;
    for (long b = 1, n = files.length(kIndexSlot) / 512; b <= n; ++b) {
      if (files.get(kIndexSlot, b) != FileError::none) std::abort();
      bytes += static_cast<long>(files.buffer(kIndexSlot).size());
    }
    files.close(kIndexSlot);
    return bytes;
  }

 private:
  // Adds the records in random key order, as data entry adds them.
  void fill() {
    CommonState& s = t_.state();
    s.field_attr(3, 1) = 20;
    s.field_attr(5, 1) = 1;
    s.field_attr(11, 1) = 1;
    s.field_attr(3, 2) = 20;
    s.field_attr(5, 2) = 21;
    s.field_count = 2;
    s.key_field = 1;
    s.key_len = 20;
    s.ctl_key_len = 20;
    s.ind_len = 20;
    s.dat_reclen = 40;
    s.group_capacity = 40;
    s.next_id = 1;
    s.loaded_group = -1;
    s.dat_name = "B:BIG.DAT";
    s.ind_name = "B:BIG.IND";
    s.ctl_name = "B:BIG.CTL";
    s.log_name = "C:LOGFILE.LOG";
    ViewFiles files(t_.host());
    RecordUpdate update(files);
    files.open_log();
    files.open_index();
    files.open_data();
    std::mt19937 rng(11);
    const auto text = [&](int n) {
      std::string out;
      for (int i = 0; i < n; ++i) out += static_cast<char>('A' + rng() % 26);
      return out;
    };
    for (int i = 0; i < kRecords; ++i) {
      s.field_value(1) = text(20);
      s.field_value(2) = text(20);
      s.dat_rec.assign(40, ' ');
      update.update_mode = 0;
      update.rebuild_entry = 0;
      update.log_code = "AD";
      if (!update.add_record()) std::abort();
    }
    if (!files.write_back_group() || !files.write_control_file()) std::abort();
    t_.host().files().close_all();
  }

  TestHost t_;
};

LookupBench& bench() {
  static LookupBench b;
  return b;
}

void BM_ReadIndexOnce(benchmark::State& state) {
  LookupBench& b = bench();
  long bytes = 0;
  for (auto _ : state) bytes += b.read_index();
  state.SetBytesProcessed(bytes);
}

void BM_OpenViewWithLookup(benchmark::State& state) {
  LookupBench& b = bench();
  for (auto _ : state) b.open_view();
  state.counters["keys/s"] = benchmark::Counter(static_cast<double>(kRecords) * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReadIndexOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenViewWithLookup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
