// The cost of the query per record: a five-condition query with a sub-set,
// a wildcard, a scan, a number and a date, evaluated against 100,000
// records held in memory, as a report pass over a data file does.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "query/query_fixture.h"
#include "shared/eval/query_eval.h"

namespace zel {
namespace {

constexpr int kRecords = 100000;
// Slot k of a record belongs to field kFieldsUsed[k]: slot 2, the count, goes to field 6. The
// query names the first five; field 1 is filled but not tested.
constexpr std::array<int, 6> kFieldsUsed = {2, 3, 6, 7, 10, 1};

std::vector<std::array<std::string, kFieldsUsed.size()>> make_records() {
  const std::vector<std::string> codes = {"ABC       ", "abd       ", "AXC       ", "ZZZ       "};
  const std::vector<std::string> cities = {"JOHNSON CITY        ", "MADISON             ", "SPRINGFIELD         "};
  const std::vector<std::string> counts = {"    12", "   150", "  1000", "   -3 "};
  const std::vector<std::string> dates = {"12-31-86", "01-01-87", "06-15-85", "03-04-24"};
  const std::vector<std::string> amounts = {"   12.50", "    7.25", "  100.00"};
  // A fixed seed gives the same records on every run, so the qualifying share stays comparable.
  std::mt19937 rng(7);
  auto from = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
  std::vector<std::array<std::string, kFieldsUsed.size()>> records(kRecords);
  // The braces evaluate from left to right, so the draws keep a fixed order, which must be that of
  // kFieldsUsed.
  for (auto& r : records) r = {from(codes), from(cities), from(counts), from(dates), from(amounts), "SMITH     "};
  return records;
}

void BM_QueryEvaluation(benchmark::State& state) {
  CommonState st;
  testing::make_view(st);
  st.query = "(#2=A*C OR [SCAN]#3=SON) AND #6>=100 AND #7<01-01-87 OR #10=12.5";
  // Compiled once ahead of the loop, so compilation stays out of the time per record.
  if (!compile_query(st).ok()) {
    state.SkipWithError("query does not compile");
    return;
  }
  const auto records = make_records();
  const TodaySource today{nullptr, Date{3, 4, 2024}};
  long qualified = 0;
  for (auto _ : state) {
    for (const auto& r : records) {
      // These six assignments are timed too: the rate covers loading the fields as well as judging
      // them.
      for (std::size_t k = 0; k < kFieldsUsed.size(); ++k) st.field_value(kFieldsUsed[k]) = r[k];
      qualified += judge_record(st, today).result;
    }
    benchmark::DoNotOptimize(qualified);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["evaluations_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRecords), benchmark::Counter::kIsRate);
  // The count runs on over all passes, so it is divided by all records judged: after 3 passes, by
  // 300,000.
  state.counters["qualifying_share"] =
      static_cast<double>(qualified) / static_cast<double>(state.iterations() * kRecords);
}

BENCHMARK(BM_QueryEvaluation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
