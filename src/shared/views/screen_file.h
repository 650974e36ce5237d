#pragma once
// The files of a view and the screen file that defines its fields.
//
// Every file of a view is named drive letter + ":" + view name + extension
// ("B:STOCK.SCR") and is opened as the drive and colon, then data_dir, then
// the rest of the name. A master view owns ".DAT", ".IND" and ".CTL" under
// its own name; an alternate screen uses its master's.
//
// The screen file is comma-separated text: per field 17 items (sixteen
// integers and the label), then 3 texts (edit mask, edit specification,
// source file), normally as two lines; fields follow in field order and the
// end of the file ends the list.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_slots.h"
#include "shared/state/state_array.h"

namespace zel {

struct CommonState;

// --- Names and places -------------------------------------------------

// A view name is 1 to 8 characters, none of them "." (nor anything the
// drives refuse in a file name).
bool valid_view_name(std::string_view name);

// The name a stored file name is opened under: its first two characters
// (the drive), then data_dir, then the rest from its third character.
std::string name_in_data_dir(const CommonState& state, std::string_view stored);

// A stored name as messages show it: without its last four characters.
std::string without_extension(std::string_view stored);

// A stored file name without its drive and extension, as a prompt offers
// it again ("B:CUST.SCR" -> "CUST").
std::string bare_name(std::string_view stored);

// A name from an administration record up to its first blank (all of it
// when there is none); empty when it starts with a blank.
std::string name_to_blank(std::string_view field);

// True when two stored names are the same from their third character on,
// as the registries compare them (so that a drive letter never decides);
// a name of two characters or fewer matches none.
bool same_stored_name(std::string_view a, std::string_view b);

// The drive a view's files lie on: data_drive when it is not a blank,
// otherwise the drive typed or chosen with the view.
char view_drive(const CommonState& state, char chosen);

// dat_name, ind_name, scr_name and ctl_name of a view on a drive.
void set_view_names(CommonState& state, char drive, std::string_view view);
// dat_name, ind_name and ctl_name from a data view name ("B:STOCK").
void set_data_names(CommonState& state, std::string_view data_view);

// An integer item of a text file: blank (0), or an optional sign and
// digits with at most one point, rounded; false for anything else or a
// value beyond 16 bits.
bool int_item_value(std::string_view item, std::int16_t& out);

// --- The screen file --------------------------------------------------

// One field as the screen file holds it. attr[k] is field_attr(k, f) for
// k = 1..17; attr[4], the label length, is set on reading.
struct ScreenField {
  std::array<std::int16_t, 18> attr{};
  Text label;
  Text mask;
  Text stmt;
  Text file;
};

enum class FieldRead {
  field,    // a whole field was read
  end,      // the file ended before the field began
  damaged,  // the file ended inside the field, or an item is not a number
};

// Reads the next field from the text file open for input on `slot`.
FieldRead read_screen_field(FileSlots& files, int slot, ScreenField& out);

// Stores a field into the field tables as field f; the three texts of the
// second line only when `with_texts`.
void store_screen_field(CommonState& state, int f, const ScreenField& field, bool with_texts);

// The slot the screen file is read on: 2, or 4 while state_code is 9 or
// more (ZELORDER, whose slot 2 is taken).
int screen_file_slot(const CommonState& state);

// --- Positions of a master screen ---------------------------------------

struct ViewLengths {
  int record = 0;  // the sum of the lengths of all fields
  int index = 0;   // the sum of the lengths of the indexed fields
};

// Replaces the stored record and index positions of fields 1..field_count:
// the fields with a length lie in field order in the record; the first
// field with a length is always indexed and first in the index text, the
// other fields with a stored index position above 0 follow it; every
// indexed field gets the write mark 2.
ViewLengths set_master_positions(CommonState& state);

// Reads a master screen file open for input on `slot` to its end and gives
// its fields the record and index positions and write marks that
// set_master_positions gives them when the master itself is opened.
// `end` is FieldRead::end for a whole file, FieldRead::damaged otherwise
// (the fields read before the damage are kept).
struct MasterFields {
  std::vector<ScreenField> fields;  // field n of the master is fields[n - 1]
  ViewLengths lengths;
  FieldRead end = FieldRead::end;
};
MasterFields read_master_fields(FileSlots& files, int slot);

}  // namespace zel
