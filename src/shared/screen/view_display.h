#pragma once
// A view's screen is a form: every field has a label and an input area at
// fixed places inside the frame, described by the field attribute table
// (field_attr) and the per-field texts. This module draws the empty form and
// a record, derives each field's statement kind, and checks a typed value
// against the field's edit mask and its list of allowed values.

#include <functional>
#include <string>
#include <string_view>

#include "shared/screen/line_editor.h"

namespace zel {

class Host;
struct CommonState;

// Rows k of field_attr(k, f).
namespace attr {
constexpr int kRow = 1;
constexpr int kColumn = 2;        // where the label starts
constexpr int kLength = 3;        // 0 = a label without a value
constexpr int kLabelLength = 4;   // the input area starts at column + label length
constexpr int kRecordPos = 5;     // -1 = not stored, never shown with a value
constexpr int kKeyMark = 6;       // 2 = part of the index entry
constexpr int kKind = 7;          // 2 bright, 3 master screen only
constexpr int kForeground = 8;
constexpr int kBackground = 9;
constexpr int kMustFill = 10;     // 1 = the value must have the full length
constexpr int kIndexPos = 11;     // 0 = not indexed
constexpr int kCarry = 12;        // > 0 = offered again for the next added record
constexpr int kCode = 15;         // of the scratch field: a code between programs
constexpr int kCopy = 16;         // 1 = keeps its previous value
constexpr int kStmtKind = 17;     // derived, see stmt_kind
}  // namespace attr

// The derived statement kinds in field_attr(17, f).
namespace stmt_kind {
constexpr int kPlain = 0;
constexpr int kTally = 1;
constexpr int kCompute = 2;
constexpr int kNumeric = 4;   // a whole-field numeric mask
constexpr int kDate = 11;     // a date field
constexpr int kComputeDate = 12;
}  // namespace stmt_kind

// The statement a field's text holds, by its keyword found anywhere in the
// text, tested in the order ASSIGN, TALLY / COMPUTE / COMPUTE-DATE, LOOKUP.
enum class Statement { kNone, kAssign, kCompute, kLookup };
Statement statement_keyword(std::string_view text);

// True when `cls` is one of the numeric mask classes.
bool is_numeric_class(const CommonState& st, char cls);
// The first class letter of field f's edit mask (0 when it has none).
char first_mask_class(const CommonState& st, int f);

// True when field f is drawn at all: an alternate screen hides the fields
// that belong to the master screen only.
bool field_shown(const CommonState& st, int f);

// Draws the frame and every shown field's label and input area. When
// `adding` records in editor mode 0, a carried value is offered, and a field
// whose plain statement is exactly as long as the field shows it as its
// template (field_note, "*" shown as "_"); otherwise field_note is emptied
// and the area shows "_".
void draw_empty_form(Host& host, bool adding);

// Draws the frame and every shown, stored field with its label and its
// field_value; in editor mode 0 the value's trailing blanks show as "_".
void display_record(Host& host);

// ZELASK's form: in its editor mode 6 the frame without its top line and
// the labels only (a closing ":" dropped); otherwise the empty form without
// defaults.
void draw_ask_form(Host& host);

// The statement kind of field f (stmt_kind) from its statement, length and
// mask; derive_statement_kinds stores it for every field of the view.
int derive_statement_kind(const CommonState& st, int f);
void derive_statement_kinds(CommonState& st);

// Unless field f's mask begins with a numeric class, drops the leading
// blanks of the first n characters of `buffer`; returns the new n.
int strip_leading_blanks(const CommonState& st, int f, std::string& buffer, int n);

// The lookup check of a typed key: true when the key is found in the field's
// lookup table. Data entry supplies its table search; the default passes.
using LookupCheck = std::function<bool(Host& host, int f, std::string_view key)>;
bool lookup_check_passes(Host& host, int f, std::string_view key);

struct CheckInput {
  int row = 0;                        // row of the input area
  int column = 0;                     // its first column
  int key_code = key_code::kEnter;    // how the input was ended
  bool adding = true;                 // a record is being added (else updated)
  LookupCheck lookup = lookup_check_passes;
};

struct CheckResult {
  int length = 0;      // accepted length of the value
  std::string buffer;  // the value, formatted, as wide as the field
  int redo = 0;        // 0 accepted; 2 rejected while adding, 1 while updating
};

// Checks the value typed into field f ("_" marks untyped positions) against
// must-fill, the mask classes, the lookup, the numeric sign and point rules,
// dates and the list of allowed values. return_code 2, 6 or 7 is query mode,
// where "*" passes and incomplete values are allowed. Rejected characters (or
// the whole typed text) are reprinted blinking at the input area. Outside
// query mode a date with a two-digit year in a 10-character date field is
// accepted with its century (the area shows the four-digit year).
CheckResult check_field(Host& host, int f, std::string_view typed, const CheckInput& in);

}  // namespace zel
