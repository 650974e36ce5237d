/*
 * Sets the screen colour of a field's input area from the field's attributes, and unfolds its
 * run-length mask into one class letter per position.
 */
#include "shared/screen/field_colour.h"

#include "shared/state/host.h"

namespace zel {

void set_field_colour(Host& host, int f, int colour_switch) {
  const CommonState& st = host.state();
  int fg = st.field_attr(8, f);
  int bg = st.field_attr(9, f);
  if (st.monochrome() && fg >= 2 && fg <= 7) {
    fg = 8;
    bg = 1;
  }
  if (fg <= 0) {
    fg = 8;
    bg = 1;
  } else if (fg >= 9) {
    fg = colour_switch == 0 ? 2 : 8;
    bg = 1;
  }
  host.screen().set_colour(st.field_attr(7, f) == 2 ? fg + 7 : fg - 1, bg - 1);
}

std::string expand_edit_mask(const CommonState& state, int f, int mask_chars) {
  const std::string& mask = state.field_mask(f);
  std::string out;
  const int limit = std::min<int>(mask_chars, static_cast<int>(mask.size()));
  for (int i = 0; i + 1 < limit && out.size() < 80; i += 2) {
    const char cls = mask[static_cast<std::size_t>(i + 1)];
    // A pair is a count character and a class letter. The count is the character code less 35, so
    // "(" (40) before "A" gives five A's; a numeric class takes the field's length instead.
    int count = static_cast<unsigned char>(mask[static_cast<std::size_t>(i)]) - 35;
    if (state.numeric_classes.find(cls) != std::string::npos) count = state.field_attr(3, f);
    if (count > 0) out.append(static_cast<std::size_t>(count), cls);
  }
  if (out.size() > 80) out.resize(80);
  return out;
}

}  // namespace zel
