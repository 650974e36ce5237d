#pragma once
// The colour of a field's input area and the expansion of its edit mask.

#include <string>

namespace zel {

class Host;
struct CommonState;

// Selects the colour of field f's input area. `colour_switch` 0 gives
// fields with a foreground of 9 or more green instead of grey.
void set_field_colour(Host& host, int f, int colour_switch = 1);

// Field f's run-length mask (field_mask) as one class letter per position,
// reading `mask_chars` characters of it; at most 80 characters.
std::string expand_edit_mask(const CommonState& state, int f, int mask_chars);

}  // namespace zel
