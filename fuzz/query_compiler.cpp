// The query compiler: any text compiles, holds no query, or is rejected with
// one of its numbered messages; a compiled query yields a key range.
#include "ask/query_compiler.h"

#include "fuzz_host.h"
#include "query/query_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zel::CommonState view = [] {
    zel::CommonState s;
    zel::testing::make_view(s);
    return s;
  }();
  zel::CommonState st = view;
  const zel::CompileResult r = zel::testing::compile(st, std::string(zel::fuzz::bytes(data, size)));
  if (r.ok()) {
    zel::derive_key_range(st);
  } else {
    if (r.message < zel::query_error::kQuotes || r.message > zel::query_error::kOperand) __builtin_trap();
    (void)zel::compile_message(st, r);
  }
  return 0;
}
