// The query compiler: any text compiles, holds no query, or is rejected with
// one of its numbered messages and leaves the compiled tables as they were;
// a compiled query yields a key range.
#include "shared/eval/query_compiler.h"

#include "fuzz_host.h"
#include "query/query_fixture.h"
#include "shared/eval/query_key_range.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zel::CommonState view = [] {
    zel::CommonState s;
    zel::testing::make_view(s);
    return s;
  }();
  zel::CommonState st = view;
  const zel::CompileResult r = zel::testing::compile(st, std::string(zel::fuzz::bytes(data, size)));
  if (r.ok()) {
    zel::derive_query_key_range(st);
  } else {
    if (r.message < zel::query_error::kQuotes || r.message > zel::query_error::kOperand) __builtin_trap();
    // The view's tables start empty, and a rejection writes nothing.
    if (!st.query_values.empty()) __builtin_trap();
    auto untouched = [](const auto& a) {
      for (int j = 1; j <= a.upper(1); ++j)
        for (int i = 1; i <= a.upper(0); ++i)
          if (a(i, j) != 0) return false;
      return true;
    };
    if (!untouched(st.query_sets) || !untouched(st.query_terms) || !untouched(st.query_conds)) __builtin_trap();
    for (int c = 1; c <= st.query_flags.upper(0); ++c)
      if (st.query_flags(c) != 0) __builtin_trap();
    (void)zel::compile_message(st, r);
  }
  return 0;
}
