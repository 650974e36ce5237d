// ZELPACK's jobs on 30,000 records: the import of a CSV file into an empty
// view, its export, the rebuild of the view's index and control file and
// the opening check of its files, beside one read of the data file. The home is a copy of the demo home
// ($ZEL_DEMO, built beside the benchmarks) with BIG, a view of CUST's
// screen. $ZEL_BENCH_CSV, when set, receives the CSV for the peers.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "platform/file_slots.h"
#include "temp_home.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 30000;

std::string make_csv() {
  std::string s = "CUSTOMER NO.,NAME,STREET,CITY,STATE,PHONE,BALANCE,SINCE,RATING (A/B/C)\r\n";
  const char* cities[] = {"SALEM", "DAYTON", "AUSTIN", "MADISON", "PORTLAND"};
  const char* states[] = {"OR", "OH", "TX", "WI", "OR"};
  for (int i = 0; i < kRows; ++i) {
    // Keys in a scattered order, as a file from elsewhere comes.
    const int key = 10000 + (i * 7919) % kRows;
    s += std::to_string(key) + ",CUSTOMER " + std::to_string(i) + "," + std::to_string(i % 900 + 1) + " ELM ST," +
         cities[i % 5] + "," + states[i % 5] + ",555-" + std::to_string(1000 + i % 9000) + "," +
         std::to_string(i % 5000) + "." + std::to_string(10 + i % 90) + ",0" + std::to_string(1 + i % 9) + "/1" +
         std::to_string(i % 9) + "/20" + std::to_string(10 + i % 15) + "," + "ABC"[i % 3] + "\r\n";
  }
  return s;
}

struct BenchHome {
  zel::TempHome dir;
  fs::path home = dir.path() / "home";
  std::string csv = make_csv();

  BenchHome() {
    const char* demo = std::getenv("ZEL_DEMO");
    if (!demo) throw std::runtime_error("set ZEL_DEMO to the demo home");
    fs::copy(demo, home, fs::copy_options::recursive);
    fs::copy_file(home / "B/CUST.SCR", home / "B/BIG.SCR");
    if (const char* out = std::getenv("ZEL_BENCH_CSV")) std::ofstream(out, std::ios::binary) << csv;
  }
  void empty_view() const {
    for (const char* ext : {".DAT", ".IND", ".CTL", ".JNL"}) fs::remove(home / "B" / (std::string("BIG") + ext));
  }
  void import() const {
    zel::PackHost pack(home);
    const zel::ImportResult r = zel::import_job(pack, "BIG", csv, false);
    if (r.added != kRows) throw std::runtime_error("the import was refused: " + r.rejected.front());
  }
};

BenchHome& bench_home() {
  static BenchHome h;
  return h;
}

void BM_ImportCsv(benchmark::State& state) {
  BenchHome& h = bench_home();
  for (auto _ : state) {
    state.PauseTiming();
    h.empty_view();
    state.ResumeTiming();
    h.import();
  }
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
  BenchHome& h = bench_home();
  h.empty_view();
  h.import();
  for (auto _ : state) {
    zel::PackHost pack(h.home);
    std::string out;
    out.reserve(h.csv.size());
    zel::export_job(pack, zel::ExportRequest{"BIG", {}, zel::ExportFormat::csv, {}}, [&](std::string_view s) {
      out += s;
      return true;
    });
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state) {
  BenchHome& h = bench_home();
  h.empty_view();
  h.import();
  for (auto _ : state) {
    zel::PackHost pack(h.home);
    benchmark::DoNotOptimize(zel::rebuild_job(pack, "BIG").records);
  }
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

// The same with sync = off: the work of the rebuild without the waits for
// the disk that sync = normal adds (the new index, the control file and
// the directory forced to the disk, in order).
void BM_RebuildNoSync(benchmark::State& state) {
  BenchHome& h = bench_home();
  h.empty_view();
  h.import();
  for (auto _ : state) {
    zel::PackHost pack(h.home);
    pack.files().set_sync_level(zel::SyncLevel::off);
    benchmark::DoNotOptimize(zel::rebuild_job(pack, "BIG").records);
  }
}
BENCHMARK(BM_RebuildNoSync)->Unit(benchmark::kMillisecond);

// The opening of the view as a job opens it: the recovery, the counters
// and the check of the index along its chain (ids, key order, group keys),
// which rebuilds nothing here.
void BM_OpenCheck(benchmark::State& state) {
  BenchHome& h = bench_home();
  h.empty_view();
  h.import();
  for (auto _ : state) {
    zel::PackHost pack(h.home);
    std::vector<std::string> notes;
    zel::open_view(pack, "BIG", notes);
    if (!notes.empty()) throw std::runtime_error("the opening wrote a note: " + notes.front());
  }
}
BENCHMARK(BM_OpenCheck)->Unit(benchmark::kMillisecond);

// The floor of a rebuild: every record of the data file read once.
void BM_ReadDataFile(benchmark::State& state) {
  BenchHome& h = bench_home();
  h.empty_view();
  h.import();
  for (auto _ : state) {
    std::ifstream in(h.home / "B/BIG.DAT", std::ios::binary);
    std::string rec(104, ' ');
    long n = 0;
    while (in.read(rec.data(), static_cast<std::streamsize>(rec.size()))) n += rec[0];
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
