#pragma once
// A view as the designer holds it while it is painted and set up: the
// fields in field order (rows top to bottom, each row left to right), each
// a label where it stands and, for a stored field, its input area and
// settings. From it come the screen file's text and the administration
// record, in exactly the formats ZELHUB reads.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/views/adm_record.h"
#include "shared/views/screen_file.h"

namespace zel {

struct CommonState;

struct PaintedField {
  int row = 0;
  int column = 0;     // where the label starts (the input area when there is no label)
  std::string label;  // as painted, with the blanks before the input area
  int length = 0;     // 0: a label only
  std::string mask;   // run-length pairs; empty: any character
  std::string stmt;   // value list, date format or statement
  bool indexed = false;
  // Attributes the painter does not set, kept from the screen file of a
  // view whose layout is changed: intensity, colours, full (7 to 10) and
  // the offer of the previous value (12); 0 for a field painted anew.
  std::array<std::int16_t, 18> kept{};
};

// The canvas of the painter: one text per screen row from the first row
// inside the frame, every text as wide as the screen; "_" marks input areas.
struct Canvas {
  int first_row = 2;
  std::vector<std::string> rows;
};

// The fields a canvas shows: a run of "_" is an input area whose label is
// the text before it on its row; text with no input area after it is a
// label of its own, and so is text set apart by three or more blanks.
std::vector<PaintedField> fields_of_canvas(const Canvas& canvas);

// The canvas that shows `fields` (input areas as "_").
Canvas canvas_of_fields(const CommonState& st, const std::vector<PaintedField>& fields);

// The first stored field (the key), or -1 when there is none.
int key_field_index(const std::vector<PaintedField>& fields);

// The reasons a layout is refused, each a numbered message ready to show,
// checked in this order: more fields than max_fields, no stored field, a
// field above the frame or below the row two above the message area, a
// field that passes the frame's last column, two fields on a row that run
// into each other, a key field that is not indexed.
std::optional<std::string> layout_problem(const CommonState& st, const std::vector<PaintedField>& fields);

// The reason a view name is refused ("201-..."), or nothing: 1 to 8
// capital letters and digits; a "." or a blank is named first.
std::optional<std::string> view_name_problem(std::string_view name);

// Masks the designer offers by name.
std::string class_mask(char cls, int length);  // one pair covering the field
std::string date_mask(int length);              // NNLNNLNN or NNLNNLNNNN

// A value list typed with short values ("FICTION/POETRY") padded to the
// field's length (on the left for a number); any other text as it stands.
std::string padded_value_list(std::string_view text, int length, bool numeric);

// A padded value list as the user typed it ("FICTION/POETRY"), so that it
// can be offered again for editing; any other text as it stands.
std::string short_value_list(std::string_view text);

// The screen file's fields, with master positions (record and index
// positions running in field order, indexed fields with write mark 2).
std::vector<ScreenField> screen_fields(const std::vector<PaintedField>& fields);

// The text of the screen file: two CR LF lines per field, every text quoted.
std::string screen_file_text(const std::vector<ScreenField>& fields);

// The administration record of a master view on `drive` for `access` with
// right `kind`: the key field's label without its closing ":" and blanks,
// the key length, the description.
AdmRecord view_adm_record(char drive, std::string_view name, std::string_view access, std::string_view kind,
                          const std::vector<PaintedField>& fields, std::string_view description);

// The fields of a screen file as the painter holds them (labels, input
// areas, masks, statements, the indexed mark and the kept attributes).
std::vector<PaintedField> painted_fields_of(const std::vector<ScreenField>& fields);

// Puts the fields into the field tables of the state (field_count, every
// attribute, label, mask and statement) with master positions.
void load_field_tables(CommonState& st, const std::vector<PaintedField>& fields);

}  // namespace zel
