#pragma once
// Every field's edit specification is examined when ZELHUB opens a view
// and when the view designer of ZELTOOLS takes a field's settings:
// a list of allowed values is verified against the field's length and mask
// (short numeric values are padded on the left), and an ASSIGN statement is
// parsed into the field's statement descriptor stmt_desc(k, s, f):
//   (1,1) start and (2,1) end of the assigned value in field_stmt, -1 = today
//   (3,1) when to assign: 1 on adding, 2 on updating, 3 always
//   (1,2) start and (2,2) end of the ELSE value, -1 = today or ELSE SKIP
// COMPUTE, COMPUTE-DATE, TALLY and LOOKUP statements go to their own
// readers. Errors are numbered messages (09, 10, 96) and make the view
// unusable.

#include <functional>

namespace zel {

class Host;
struct CommonState;

// What one examination of a view's fields carries from field to field.
struct FieldExamination {
  int error = 0;             // 1 after any error
  bool listing = false;      // messages 09 and 10 are being listed down the screen
  bool frame_drawn = false;  // message 96 has drawn the frame

  // Readers of the other statements; each returns whether the statement is
  // sound. An empty reader takes the statement as it stands.
  std::function<bool(Host& host, int f)> compile_compute;  // TALLY, COMPUTE, COMPUTE-DATE
  std::function<bool(Host& host, int f)> read_lookup;      // LOOKUP
};

// Examines field f's edit specification: clears its descriptor, then
// verifies its value list or reads its statement (an alternate screen
// leaves statements to its binding). Returns whether the field is sound;
// on an error, exam.error becomes 1.
bool examine_field(Host& host, int f, FieldExamination& exam);

// Parses field f's ASSIGN statement into its descriptor; with
// `check_characters` the values are verified against the mask.
bool parse_assign(Host& host, int f, FieldExamination& exam, bool check_characters);

// Verifies a value list (the whole specification of field f), padding a
// short numeric last value or high bound on the left.
bool examine_value_list(Host& host, int f, FieldExamination& exam);

// True when the characters a..b (1-based, inclusive) of field f's
// specification fit its expanded mask, taken as values of n characters each
// followed by one separator.
bool verify_characters(const CommonState& st, int f, int a, int b, int n);

}  // namespace zel
