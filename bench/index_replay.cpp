// Bringing an alternate's own index up to date after data entry: a log of
// 10,000 changes (adds, updates that move the city, deletes with their
// renumbering) replayed onto the city index of a 30,000-record file,
// beside reading the log and the index file once. ZEL_BENCH_SYNC_OFF=1
// runs it with the sync setting off (nothing forced to the disk).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "shared/views/index_update.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/views/screen_file.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"
#include "test_host.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 30000;
constexpr int kChanges = 10000;

// B:BIG (the key, then CITY) and its alternate B:BIGCITY (CITY first, with
// its own index), the city index built from the data file, and a log of
// changes as data entry through BIG would write it.
class ReplayBench {
 public:
  ReplayBench() {
    CommonState& s = t_.state();
    if (std::getenv("ZEL_BENCH_SYNC_OFF")) t_.host().files().set_sync_level(SyncLevel::off);
    s.block_words = 256;
    s.cfg_group_capacity = 40;
    s.cfg_view_limit = 2000;
    s.max_fields = 10;
    s.dimension_arrays();
    const fs::path b = t_.home().path() / "B";
    const std::string key = "1,1,20,1,2,2,0,0,1,1,0,0,0,0,0,0,\"CUSTOMER NO.: \"\r\n\"\",\"\",\"\"\r\n";
    const std::string city = "2,1,16,21,0,0,0,0,0,1,0,0,0,0,0,0,\"CITY: \"\r\n\"\",\"\",\"\"\r\n";
    std::ofstream(b / "BIG.SCR", std::ios::binary) << key << city;
    std::ofstream(b / "BIGCITY.SCR", std::ios::binary) << city << key;
    std::ofstream(t_.home().path() / "C" / "SCREEN.ADM", std::ios::binary)
        << untie_adm_record(AdmRecord{"B:BIG", "B:BIG", "BNCH", "AL", "CUSTOMER NO.", int16_bytes(20), ""})
        << untie_adm_record(AdmRecord{"B:BIG", "B:BIGCITY", "BNCH", "AL", "CITY", int16_bytes(16), ""});
    set_view_names(s, 'B', "BIG");
    s.log_name = "C:LOGFILE.LOG";
    s.state_code = 0;
    s.screen_kind = 0;
    count_screen_fields(t_.host());
    if (read_screen_fields(t_.host())) std::abort();
    const ViewLengths lengths = set_master_positions(s);
    s.dat_reclen = static_cast<std::int16_t>(lengths.record);
    s.ind_len = static_cast<float>(lengths.index);
    s.key_field = 1;
    s.key_len = 20;
    s.ctl_key_len = 20;
    s.group_capacity = 40;
    fill();
    log_ = make_log();
    for (const char* f : {"BIGCITY.INS", "BIGCITY.CTS"}) fs::copy_file(b / f, b / (std::string(f) + ".KEEP"));
  }

  // The city index and the log as data entry left them.
  void restore() {
    const fs::path b = t_.home().path() / "B";
    for (const char* f : {"BIGCITY.INS", "BIGCITY.CTS"})
      fs::copy_file(b / (std::string(f) + ".KEEP"), b / f, fs::copy_options::overwrite_existing);
    std::ofstream(t_.home().path() / "C" / "LOGFILE.LOG", std::ios::binary) << log_;
    CommonState& s = t_.state();
    s.last_id = s.record_count = static_cast<std::int16_t>(records_.size());
    s.next_id = static_cast<std::int16_t>(records_.size() + 1);
  }

  void replay() {
    update_other_indexes(t_.host(), true);
    if (!t_.host().files().is_open(view_slot::kIndex) && fs::exists(t_.home().path() / "B" / "BIGCITY.RBD"))
      std::abort();
  }

  // The log and every block of the city index read once.
  long read_once() {
    FileSlots& files = t_.host().files();
    long bytes = 0;
    std::string text;
    if (files.read_file("C:LOGFILE.LOG", text) != FileError::none) std::abort();
    bytes += static_cast<long>(text.size());
    if (files.open_random(9, "B:BIGCITY.INS", 512, false) != FileError::none) std::abort();
    for (long blk = 1, n = files.length(9) / 512; blk <= n; ++blk) {
      if (files.get(9, blk) != FileError::none) std::abort();
      bytes += static_cast<long>(files.buffer(9).size());
    }
    files.close(9);
    return bytes;
  }

 private:
  std::string text(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>('A' + rng_() % 26);
    return out;
  }
  std::string city() { return "CITY" + std::to_string(rng_() % 500) + std::string(16, ' '); }
  std::string entry() { return text(20) + city().substr(0, 16); }

  // The data file written whole, then both indexes built from it.
  void fill() {
    CommonState& s = t_.state();
    std::string dat;
    for (int i = 0; i < kRecords; ++i) records_.push_back(entry());
    for (const std::string& r : records_) dat += r;
    std::ofstream(t_.home().path() / "B" / "BIG.DAT", std::ios::binary) << dat;
    s.last_id = s.record_count = kRecords;
    s.next_id = kRecords + 1;
    const IndexGeometry geo = index_geometry(s);
    std::vector<IndexEntry> entries;
    if (!index_entries_from_data(t_.host(), geo, 1, entries) || !write_index_afresh(t_.host(), geo, entries))
      std::abort();
    if (!rebuild_other_indexes(t_.host())) std::abort();
  }

  // Changes of the records, as the log lines of data entry.
  std::string make_log() {
    std::string log;
    auto line = [&](const char* code, std::size_t id, const std::string& t) {
      log += std::string(code) + int_print(static_cast<long>(id)) + t + "\r\n";
    };
    for (int n = 0; n < kChanges; ++n) {
      const unsigned kind = rng_() % 4;
      if (kind == 0) {
        records_.push_back(entry());
        line("AD", records_.size(), records_.back());
      } else if (kind == 3 && records_.size() > 2) {
        const std::size_t d = 1 + rng_() % records_.size(), top = records_.size();
        line("DE", d, records_[d - 1]);
        if (d != top) {
          line("IN", top, records_[top - 1]);
          line("IN", d, records_[top - 1]);
          records_[d - 1] = records_[top - 1];
        }
        records_.pop_back();
      } else {
        const std::size_t id = 1 + rng_() % records_.size();
        line("UP", id, records_[id - 1]);
        records_[id - 1] = records_[id - 1].substr(0, 20) + city().substr(0, 16);
        line("UP", id, records_[id - 1]);
      }
    }
    return log;
  }

  TestHost t_;
  std::mt19937 rng_{7};
  std::vector<std::string> records_;
  std::string log_;
};

ReplayBench& bench() {
  static ReplayBench b;
  return b;
}

void BM_ReadLogAndIndexOnce(benchmark::State& state) {
  ReplayBench& b = bench();
  b.restore();
  long bytes = 0;
  for (auto _ : state) bytes += b.read_once();
  state.SetBytesProcessed(bytes);
}

void BM_ReplayLogOntoCityIndex(benchmark::State& state) {
  ReplayBench& b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    b.restore();
    state.ResumeTiming();
    b.replay();
  }
  state.counters["changes/s"] = benchmark::Counter(static_cast<double>(kChanges) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReadLogAndIndexOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayLogOntoCityIndex)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
