#pragma once
// The sort keys and break rows in the common state, as ZELORDER and ZELPRINT
// read them: sort_spec rows up to the first field number 0 (negative =
// descending), sort_key_len the total key length, break_spec rows innermost
// first with the start and length of their field's key.

#include <string_view>

namespace zel {

struct CommonState;

// Decimal-capable: the field is numeric (is_numeric_field), its class is the
// first numeric class, and the mask's first character holds the decimal
// places.
bool decimal_capable(const CommonState& st, int f);

// How many rows sort_spec offers for keys (never more than the fields).
int key_rows(const CommonState& st);
// The number of keys: rows up to the first without a field.
int count_keys(const CommonState& st);
// The row of the key on field f in either direction; 0 when f is no key.
int key_of(const CommonState& st, int f);
// The break row on field f; 0 when f is no break field.
int break_of(const CommonState& st, int f);

// Sets sort_key_len from the keys (the full length of each key field, 3
// more for a numeric one), trims every key part to its field, and drops a
// key that names no field of the view. Used whenever keys are set.
void compute_sort_key_len(CommonState& st);
// Gives every break row the start and length of its field's first key; a
// row whose field is no longer a key is dropped.
void complete_break_rows(CommonState& st);
// Removes every key (the breaks follow when the sort option next counts).
void clear_sort_keys(CommonState& st);

// A menu answer that is a number of digits only (blanks around it); -1
// for anything else.
int answer_number(std::string_view typed);

}  // namespace zel
