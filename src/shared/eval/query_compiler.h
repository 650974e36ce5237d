#pragma once
// The query language over field numbers ("( #2=ABC  OR  #3<>#4 ) AND #6<200")
// and its compiler. The compiler turns the text in `query` into the compiled
// query of the common state (query_values, query_conds, query_flags,
// query_terms, query_sets) that every program evaluates per record, and
// derives from it the key range (key_range_on, key_op, key_value) that lets
// a pass over the index start and stop early.

#include <string>

namespace zel {

struct CommonState;

// Message numbers of a rejected query.
namespace query_error {
constexpr int kQuotes = 42;        // an opening quote without a closing one, or ''
constexpr int kParentheses = 43;   // unequal "(" and ")", or too many sets
constexpr int kConnectors = 44;    // too many conditions, or more sets than conditions
constexpr int kGrouping = 45;      // a set closed before it opens, or an empty "()"
constexpr int kConstruction = 46;  // operators or connectors do not match the conditions
constexpr int kNoSet = 47;         // a condition lies in no set (consistency guard)
constexpr int kBadField = 48;      // "#n" is not a usable field
constexpr int kOperand = 49;       // the type/length check of a condition failed
}  // namespace query_error

struct CompileResult {
  int message = 0;  // 0 = compiled or no query; else one of query_error
  int number = 0;   // the field number (48) or the condition number (49)
  bool ok() const { return message == 0; }
};

// Compiles `query` (the compiler appends the closing blank itself). On
// success the compiled tables are replaced; a text that holds no query
// empties `query` and leaves the tables alone. On a rejection nothing of
// the common state changes.
CompileResult compile_query(CommonState& state);

// The text of a rejection as the user sees it ("48- # 7  IS AN INVALID
// FIELD NUMBER ").
std::string compile_message(const CommonState& state, const CompileResult& result);

}  // namespace zel
