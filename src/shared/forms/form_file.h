#pragma once
// Form files (".FRM"): a sequential text file of two lines per form item.
// Line 1: row, column, width, then the values of form_col 5 to 10 (field
// number, print style, section and three more), 7 integers not used, and
// the item's label; line 2: the label of the view field the item prints
// and two texts not used. Reading binds each item to the field of the open
// view that carries its field label.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

class Host;
struct CommonState;

inline constexpr int kFormSlot = 22;  // a form file, while it is read

struct FormReading {
  int items = 0;         // items read into form_col and form_label
  int damaged_item = 0;  // > 0: this item is not sound (missing line, non-number, open quote, negative place)
  bool too_many = false; // the file holds more items than the form item table
};

// Splits one line of a form file into its items: items end at a comma;
// leading blanks are skipped; an item in double quotes runs to the next
// quote (commas included) and what follows it up to the next comma is
// dropped; trailing blanks of an unquoted item are dropped. False for a
// quote left open.
bool split_form_line(std::string_view line, std::vector<std::string>& items);

// The number of items the form item table holds.
int form_table_size(const CommonState& st);

// Reads `name` (drive, ":", name, ".FRM"; data_dir is put after the drive)
// into form_col and form_label and binds the items to the view's fields.
// A missing or unreadable file reads as no items.
FormReading read_form_file(Host& host, const std::string& name);

// The special item labels that print without a field.
bool special_form_label(std::string_view label);

// The items that have a width but neither a field nor a special label.
std::vector<int> doubtful_form_items(const CommonState& st);

}  // namespace zel
