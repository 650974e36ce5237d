// zel and sqlite3 side by side on the same records: adds in random key
// order (each its own acknowledged change / autocommit statement), deletes
// by key, and a five-condition query over the data file in file order and
// in key order; and the floor, one read and one write of the data file's
// bytes. Every case runs once per process (Iterations(1)), so that the
// script bench/compare-sqlite can take the peak memory of each case and
// interleave the runs of both sides. zel runs with sync off, sqlite3 with
// synchronous=OFF and journal_mode=MEMORY, an index on the key.
//
// The records: 64 bytes, a 20-character key, a 10-character code (both in
// zel's index entry), a city, a quantity, an amount and a status.

#include <benchmark/benchmark.h>

#include "bench_view.h"
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shared/eval/query_compiler.h"
#include "order/record_scan.h"
#include "shared/eval/query_eval.h"
#include "shared/eval/query_fields.h"
#include "shared/views/record_update.h"
#include "shared/views/view_files.h"
#include "temp_home.h"
#include "test_host.h"

namespace zel {
namespace {

constexpr int kRecords = 30000;
constexpr int kDeletes = 10000;
constexpr int kReclen = 64;

// The query on both sides: five conditions.
constexpr const char* kZelQuery = "(#4>=20 AND #5<500 AND #6=O) OR (#3=MADISON AND #4<10)";
constexpr const char* kSqlWhere =
    "(qty >= 20 AND amount < 500 AND status = 'O') OR (city = 'MADISON' AND qty < 10)";

struct Row {
  std::string key, code, city, qty, amount, status;  // zel's field texts, blank-filled
};

std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// The same rows for both sides, in random key order.
std::vector<Row> make_rows(int n) {
  std::mt19937 rng(7);
  const char* cities[] = {"MADISON", "SPRINGFIELD", "JOHNSON CITY", "BERLIN", "OSLO"};
  const char* statuses[] = {"O", "S", "C"};
  auto letters = [&](int k) {
    std::string s;
    for (int i = 0; i < k; ++i) s += static_cast<char>('A' + rng() % 26);
    return s;
  };
  std::vector<Row> rows;
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Row r;
    r.key = letters(20);
    r.code = padded(letters(6), 10);
    r.city = padded(cities[rng() % 5], 14);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6d", static_cast<int>(rng() % 40));
    r.qty = buf;
    std::snprintf(buf, sizeof buf, "%10.2f", static_cast<double>(rng() % 100000) / 100.0);
    r.amount = buf;
    r.status = padded(statuses[rng() % 3], 4);
    rows.push_back(std::move(r));
  }
  return rows;
}

const std::vector<Row>& rows() {
  static const std::vector<Row> r = make_rows(kRecords);
  return r;
}

// A master view of six fields over 64-byte records; the index entry holds
// the key and the code (30 bytes: 16 entries a block of 256 words, groups
// of 40 entries).
class ZelView {
 public:
  ZelView() {
    t_.host().files().set_sync_level(SyncLevel::off);
    CommonState& s = t_.state();
    s.numeric_classes = "N9";
    lay_out_fields(s, {20, 10, 14, 6, 10, 4});
    for (int f = 1; f <= 6; ++f) s.field_mask(f) = f == 4 || f == 5 ? "%N" : "%X";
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

  CommonState& state() { return t_.state(); }
  Host& host() { return t_.host(); }
  ViewFiles& files() { return *files_; }
  std::string data_path() const { return (t_.home().path() / "B" / "BENCH.DAT").string(); }

  void add(const Row& r) {
    CommonState& s = t_.state();
    const std::string* values[] = {&r.key, &r.code, &r.city, &r.qty, &r.amount, &r.status};
    for (int f = 1; f <= 6; ++f) s.field_value(f) = *values[f - 1];
    s.dat_rec.assign(kReclen, ' ');
    update_->update_mode = 0;
    update_->rebuild_entry = 0;
    update_->log_code = "AD";
    files_->begin_change();
    if (!update_->add_record() || !files_->commit_change()) std::abort();
  }

  // Deletes the record with key `key`, found by its key as data entry
  // finds it.
  void remove(const std::string& key) {
    CommonState& s = t_.state();
    s.field_value(1) = key;
    if (!update_->find_group(s.key_len)) std::abort();
    for (int g = update_->cur_group;;) {
      int pos = 0;
      for (int i = 1; i <= s.loaded_count && pos == 0; ++i)
        if (s.entry_text(i).compare(0, 20, key) == 0) pos = i;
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
    files_->log_line("DE", s.entry_id(update_->cur_pos), s.entry_text(update_->cur_pos));
    if (!update_->delete_entry() || !update_->renumber() || !files_->commit_change()) std::abort();
  }

  void save() {
    if (!files_->write_back_group() || !files_->write_control_file()) std::abort();
  }

  void compile() {
    CommonState& s = t_.state();
    s.query = kZelQuery;
    if (!compile_query(s).ok()) std::abort();
    s.key_range_on = 0;
    s.key_op = 0;
    s.browse_pos = 1;
  }

 private:
  TestHost t_;
  std::unique_ptr<ViewFiles> files_;
  std::unique_ptr<RecordUpdate> update_;
};

// An sqlite3 database file in its own temporary directory.
class SqliteDb {
 public:
  SqliteDb() {
    open();
    exec("CREATE TABLE t (k TEXT, code TEXT, city TEXT, qty INTEGER, amount REAL, status TEXT)");
    exec("CREATE INDEX t_key ON t(k)");
    prepare();
  }
  ~SqliteDb() { close(); }
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // The database as a new program finds it: nothing of it in sqlite3's
  // page cache, every page read from the file.
  void reopen() {
    close();
    open();
    prepare();
  }

  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }

  // One autocommit statement per row.
  void add(const Row& r) {
    const std::string texts[] = {r.key, trimmed(r.code), trimmed(r.city), trimmed(r.status)};
    sqlite3_bind_text(insert_, 1, texts[0].data(), static_cast<int>(texts[0].size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, texts[1].data(), static_cast<int>(texts[1].size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 3, texts[2].data(), static_cast<int>(texts[2].size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert_, 4, std::atoi(r.qty.c_str()));
    sqlite3_bind_double(insert_, 5, std::atof(r.amount.c_str()));
    sqlite3_bind_text(insert_, 6, texts[3].data(), static_cast<int>(texts[3].size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert_) != SQLITE_DONE) std::abort();
    sqlite3_reset(insert_);
  }

  void remove(const std::string& key) {
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(delete_) != SQLITE_DONE) std::abort();
    sqlite3_reset(delete_);
  }

  long count(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
    long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++n;
    sqlite3_finalize(st);
    return n;
  }

 private:
  void open() {
    const std::string path = (home_.path() / "bench.db").string();
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) std::abort();
    exec("PRAGMA synchronous=OFF");
    exec("PRAGMA journal_mode=MEMORY");
  }
  void prepare() {
    if (sqlite3_prepare_v2(db_, "INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)", -1, &insert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM t WHERE k = ?", -1, &delete_, nullptr) != SQLITE_OK)
      std::abort();
  }
  void close() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
    insert_ = delete_ = nullptr;
    db_ = nullptr;
  }
  TempHome home_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

// The keys deleted: every third row's, in an order of their own.
std::vector<std::string> delete_keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kRecords && static_cast<int>(keys.size()) < kDeletes; i += 3)
    keys.push_back(rows()[static_cast<std::size_t>(i)].key);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
  return keys;
}

// Adds: state.range(0) records are there before, state.range(1) are timed;
// the end of data entry (the checkpoint, which removes the journal) is timed
// with the adds when they start from an empty file, and left out of the
// cost of an add at a given size.
void BM_ZelAdd(benchmark::State& state) {
  rows();  // made before the clock runs
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<ZelView>();
    const auto before = static_cast<std::size_t>(state.range(0)), timed = static_cast<std::size_t>(state.range(1));
    for (std::size_t i = 0; i < before; ++i) view->add(rows()[i]);
    state.ResumeTiming();
    for (std::size_t i = before; i < before + timed; ++i) view->add(rows()[i]);
    const bool whole = before == 0 && timed == static_cast<std::size_t>(kRecords);
    if (!whole) state.PauseTiming();
    view->save();
    if (whole) state.PauseTiming();
    view.reset();  // the files are removed outside the time
    state.ResumeTiming();
  }
}

void BM_SqliteAdd(benchmark::State& state) {
  rows();
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<SqliteDb>();
    const auto before = static_cast<std::size_t>(state.range(0)), timed = static_cast<std::size_t>(state.range(1));
    for (std::size_t i = 0; i < before; ++i) db->add(rows()[i]);
    state.ResumeTiming();
    for (std::size_t i = before; i < before + timed; ++i) db->add(rows()[i]);
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}

void BM_ZelDelete(benchmark::State& state) {
  const auto keys = delete_keys();
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<ZelView>();
    for (const Row& r : rows()) view->add(r);
    view->save();
    state.ResumeTiming();
    for (const std::string& k : keys) view->remove(k);
    view->save();
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}

void BM_SqliteDelete(benchmark::State& state) {
  const auto keys = delete_keys();
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<SqliteDb>();
    db->exec("BEGIN");
    for (const Row& r : rows()) db->add(r);
    db->exec("COMMIT");
    state.ResumeTiming();
    for (const std::string& k : keys) db->remove(k);
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}

// Every row added and saved, the query compiled.
std::unique_ptr<ZelView> queried_view() {
  auto view = std::make_unique<ZelView>();
  for (const Row& r : rows()) view->add(r);
  view->save();
  view->compile();
  return view;
}

// The query over records 1 .. last_id in file order, as a pass over the
// records does it: the fields the query tests, and the others for a record
// that qualifies. Returns the records that passed.
long file_order_pass(ViewFiles& files, CommonState& s) {
  const TodaySource today{nullptr, Date{1, 1, 2026}};
  RecordUpdate fields(files);
  const QueryFields tested(s);
  long passed = 0;
  for (int id = 1; id <= s.last_id; ++id) {
    if (!files.read_data_record(id)) std::abort();
    if (tested.judge(s, today).result == 0) continue;
    fields.load_fields(1, s.field_count);
    ++passed;
  }
  return passed;
}

// The query over every record: range(0) 0 in file order (ids 1 ..
// last_id), 1 in key order (along the index chain).
void BM_ZelScan(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // The block ends while the time is paused: the files are removed outside it.
    {
      const std::unique_ptr<ZelView> view = queried_view();
      // A new program: nothing of the adds is held in its file routines.
      ViewFiles files(view->host());
      long passed = 0;
      state.ResumeTiming();
      if (state.range(0) == 0) {
        passed = file_order_pass(files, view->state());
      } else {
        RecordScan scan(files);
        for (RecordScan::Step step; (step = scan.next()) != RecordScan::Step::end;) {
          if (step != RecordScan::Step::record) std::abort();
          ++passed;
        }
      }
      state.PauseTiming();
      state.counters["passed"] = static_cast<double>(passed);
    }
    state.ResumeTiming();
  }
}

// The file-order query alone, repeated over the same open files (warm), so
// that a profile shows the pass and not the adds that build the records.
void BM_ZelScanWarm(benchmark::State& state) {
  const std::unique_ptr<ZelView> view = queried_view();
  ViewFiles files(view->host());
  long passed = 0;
  for (auto _ : state) passed += file_order_pass(files, view->state());
  state.SetItemsProcessed(state.iterations() * view->state().last_id);
  state.counters["passed"] = static_cast<double>(passed) / static_cast<double>(state.iterations());
}

// The query on a connection opened anew after the adds, as zel's pass runs
// on files opened anew: both read the records from their files.
void BM_SqliteScan(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<SqliteDb>();
    db->exec("BEGIN");
    for (const Row& r : rows()) db->add(r);
    db->exec("COMMIT");
    db->reopen();
    const std::string sql = state.range(0) == 0 ? std::string("SELECT * FROM t WHERE ") + kSqlWhere
                                                : std::string("SELECT * FROM t INDEXED BY t_key WHERE ") + kSqlWhere +
                                                      " ORDER BY k";
    state.ResumeTiming();
    state.counters["passed"] = static_cast<double>(db->count(sql));
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}

// The floor: the data file read once, and the same bytes written once.
void BM_Floor(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<ZelView>();
    for (const Row& r : rows()) view->add(r);
    view->save();
    const std::string path = view->data_path();
    std::string bytes(static_cast<std::size_t>(kRecords) * kReclen, '\0');
    state.ResumeTiming();
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
    if (state.range(0) == 1) {
      const std::string copy = path + ".COPY";
      const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || ::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
      ::close(out);
    }
  }
}

BENCHMARK(BM_ZelAdd)->Args({0, kRecords})->Args({0, 1000})->Args({kRecords - 1000, 1000})->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteAdd)->Args({0, kRecords})->Args({0, 1000})->Args({kRecords - 1000, 1000})->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZelDelete)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteDelete)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZelScan)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZelScanWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteScan)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
