#pragma once
// The records of a view as a change of its layout moves them: where each
// old field's value lies in a record, and the record of the new layout
// made from one of the old.

#include <string>
#include <string_view>
#include <vector>

#include "outside/tools/layout_change.h"

namespace zel {

struct CommonState;

// A text without the blanks before and after it.
std::string without_blanks_around(std::string_view s);

// "B:CUST.DAT" from the drive, the view and the extension.
std::string view_file(char drive, std::string_view view, std::string_view ext);

// A field's record position (1-based) and length by the master positions
// of a layout; {0, 0} for a label.
struct RecordPlace {
  int pos = 0;
  int len = 0;
};
std::vector<RecordPlace> record_places(const std::vector<PaintedField>& fields);

// The sum of the field lengths: the record length of the layout.
int record_length(const std::vector<PaintedField>& fields);

// Sets the state up for view `view` on `drive` with `fields` as its master
// layout: the names, the field tables, positions, lengths and key.
void set_up_view_state(CommonState& st, char drive, std::string_view view, const std::vector<PaintedField>& fields);

// The record of the new layout made from `old_rec`, a record of the old:
// each field's value carried from its old field (cut or padded to its new
// length), a new field blank; `cut`, when given, counts the values that
// lose characters.
std::string new_record(const LayoutChange& c, const std::vector<RecordPlace>& old_places, std::string_view old_rec, long* cut);

}  // namespace zel
