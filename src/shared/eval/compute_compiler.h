#pragma once
// The compiler of COMPUTE, COMPUTE-DATE and TALLY statements, used by ZELHUB
// and by the view designer. When a view is opened, each such statement is
// turned into a compact form in the common state that ZELENTRY and ZELPRINT
// evaluate without reading the text again:
//   compute_text(c)       the constants of statement c, one after the other;
//   compute_ref(1..2,d,c) operand d: a field number and 0 (a negative field
//                         number when the operand carries a minus sign), or
//                         the start and length of a constant in compute_text;
//   compute_code(k,s,c)   entry k of parenthesis set s (1 = the whole
//                         statement, then one per "(" in text order): terms
//                         and operators alternating, a term being an operand
//                         number or -t for set t, an operator its position
//                         1..7 in compute_ops;
//   compute_count(s,c)    the number of entries of set s;
//   stmt_desc(3,1,f)      1000 + c for the field f that holds statement c.

#include <string>

namespace zel {

class Host;
struct CommonState;

// Why a statement was refused: its message number (11 to 17) and, for
// message 17, the operand as written. Number 0 means it compiled.
struct ComputeError {
  int number = 0;
  std::string operand;
};

// Compiles field f's statement as statement number `statement` and stores
// it. A statement that fails leaves the compiled tables as they were (only
// message 11 empties the field's statement).
ComputeError compile_compute_statement(CommonState& state, int f, int statement);

// The text of a compiler message for field f.
std::string compute_message(const CommonState& state, int f, const ComputeError& error);

// What runs through the compilation of one view's statements.
struct ComputeRun {
  int next_statement = 1;  // number of the next statement to store
  int error_flag = 0;      // 1 after any error: the view cannot be used
  int messages_shown = 0;  // messages shown so far while the view is opened
};

// Shows a message of the statement readers for field f: while a view is
// opened (state_code 0) the messages follow one another on a screen of
// their own, cleared before the first and whenever it is full; each stands
// at msg_row with "IN FIELD " and the label below it, and waits for a key.
void show_statement_message(Host& host, int f, ComputeRun& run, const std::string& text);

// Compiles field f's statement as run.next_statement; on success the number
// is raised by one, on failure the message is shown (with the field's label
// and the example line) and the error flag set. Returns the message number,
// 0 when the statement compiled.
int compile_compute(Host& host, int f, ComputeRun& run);

}  // namespace zel
