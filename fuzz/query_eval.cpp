// Query evaluation over the compiled tables. With the first byte even, the
// next line is compiled as a query and the lines after it are the field
// values; a compiled query is never reported damaged. With it odd, the
// bytes after it fill the compiled tables cell by cell (one signed byte a
// cell: query_sets, query_terms, query_conds, query_flags) and the rest is
// query_values: damaged tables are reported, never read out of bounds, and
// the key range is derived from them without faults.
#include "shared/eval/query_eval.h"

#include "fuzz_host.h"
#include "lines.h"
#include "query/query_fixture.h"
#include "shared/eval/query_key_range.h"

namespace {

// Fills a table from the input, one signed byte a cell, while bytes last.
template <class Array>
void fill(Array& a, std::string_view& in) {
  auto take = [&]() -> std::int16_t {
    if (in.empty()) return 0;
    const auto v = static_cast<std::int16_t>(static_cast<signed char>(in.front()));
    in.remove_prefix(1);
    return v;
  };
  for (int j = 1; j <= a.upper(1); ++j)
    for (int i = 1; i <= a.upper(0); ++i) a(i, j) = take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const zel::CommonState view = [] {
    zel::CommonState s;
    zel::testing::make_view(s);
    return s;
  }();
  zel::CommonState st = view;
  const zel::TodaySource today{nullptr, zel::Date{12, 31, 1999}};
  std::string_view in = zel::fuzz::bytes(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    const zel::fuzz::Lines lines = zel::fuzz::split_lines(in);
    if (!zel::testing::compile(st, lines.head).ok() || st.query.empty()) return 0;
    for (std::size_t f = 0; f < lines.rest.size() && static_cast<int>(f) < st.field_count; ++f)
      st.field_value(static_cast<int>(f) + 1) = lines.rest[f];
    const zel::QueryVerdict v = zel::judge_record(st, today);
    if (v.bug_set != 0 || (v.result != 0 && v.result != 1)) __builtin_trap();
    return 0;
  }
  fill(st.query_sets, in);
  fill(st.query_terms, in);
  fill(st.query_conds, in);
  for (int c = 1; c <= st.query_flags.upper(0); ++c) {
    st.query_flags(c) = in.empty() ? 0 : static_cast<std::int16_t>(static_cast<signed char>(in.front()));
    if (!in.empty()) in.remove_prefix(1);
  }
  st.query_values = std::string(in);
  st.query = "#1=A ";  // the tables stand for some query
  zel::derive_query_key_range(st);
  if (st.key_op < 0 || st.key_op > 5) __builtin_trap();  // a comparison code, or none
  const zel::QueryVerdict v = zel::judge_record(st, today);
  if (v.result != 0 && v.result != 1) __builtin_trap();
  return 0;
}
