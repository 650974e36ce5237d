#pragma once
// ZELASK's query prompt over the query compiler (shared/eval/query_compiler.h),
// and the display of a rejected query.

#include <functional>

#include "shared/eval/query_compiler.h"

namespace zel {

class Host;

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
