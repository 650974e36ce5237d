// The cost of one compute statement per record: the compiled form is
// evaluated over the record's field values, as form entry and reports do.

#include <benchmark/benchmark.h>

#include "compute/compute_fixture.h"
#include "shared/eval/compute_eval.h"

namespace zel {
namespace {

void evaluate(benchmark::State& state, const char* statement, int field) {
  CommonState st;
  fill_compute_view(st);
  st.field_value(1) = "  12.5";
  st.field_value(2) = "7";
  st.field_value(3) = "3";
  st.field_value(4) = "02/01/84";
  if (compile_as(st, statement, field).number != 0) {
    state.SkipWithError("statement does not compile");
    return;
  }
  const Date today{6, 15, 1990};
  for (auto _ : state) benchmark::DoNotOptimize(evaluate_compute(st, 1, field, today));
}

void BM_ComputeNumber(benchmark::State& state) { evaluate(state, "COMPUTE (#1+#2)*(#3-1)/2", 6); }
void BM_ComputeDate(benchmark::State& state) { evaluate(state, "COMPUTE-DATE #4+#2*10", 7); }
void BM_CompileStatement(benchmark::State& state) {
  CommonState st;
  fill_compute_view(st);
  for (auto _ : state) benchmark::DoNotOptimize(compile_as(st, "COMPUTE (#1+#2)*(#3-1)/2", 6));
}

BENCHMARK(BM_ComputeNumber);
BENCHMARK(BM_ComputeDate);
BENCHMARK(BM_CompileStatement);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
