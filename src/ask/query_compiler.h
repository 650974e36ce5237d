#pragma once
// The query language over field numbers ("( #2=ABC  OR  #3<>#4 ) AND #6<200")
// and its compiler. The compiler turns the text in `query` into the compiled
// query of the common state (query_values, query_conds, query_flags,
// query_terms, query_sets) that every program evaluates per record, and
// derives from it the key range (key_range_on, key_op, key_value) that lets
// a pass over the index start and stop early.

#include <functional>
#include <string>

namespace zel {

class Host;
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

// Shows a rejection in the message area below the example query and waits
// for a key.
void show_compile_error(Host& host, const CompileResult& result);

// What the query prompt asks of the program that shows it.
struct QueryPromptHooks {
  std::function<void()> redraw_screen;     // the frame and the field numbers, after help
  std::function<void()> draw_status_line;  // the program's status line
};

// The query prompt: lets the user edit `query` and compiles it, until it
// compiles, is removed, or F2 / F3 leave. Returns the key code that ended
// it. F4 shows help topic "2.04" when help is available. A text that was
// rejected is never left in `query`: leaving with F2 or F3 after a
// rejection brings back the query the prompt started with.
int query_prompt(Host& host, const QueryPromptHooks& hooks);

// Sizes of the query input area and of the example shown with a rejection.
constexpr int kQueryWidth = 65;
inline constexpr const char* kQueryExample = "EXAMPLE: ( #2=ABC  OR  #3<>#4 ) AND #6<200";

}  // namespace zel
