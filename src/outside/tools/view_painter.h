#pragma once
// The painter of a new view: the user types the labels where they are to
// stand on the screen and marks each field's input area with "_". Arrows
// move, Enter goes to the next row, Backspace rubs out the character
// before the cursor, Del takes out the one under it and Ins opens a blank;
// F2 takes the painting, F3 leaves the designer, F4 is help, F5 clears the
// row the cursor is on.

#include "outside/tools/painted_view.h"

namespace zel {

class Host;

enum class PaintEnd { done, leave };

// Paints on `canvas` (kept between calls, so that the user comes back to
// the painting as it was); `name` stands in the title bar, or `title` when
// one is given.
PaintEnd paint_view(Host& host, Canvas& canvas, const std::string& name, const std::string& title = {});

// Draws the canvas inside the frame, input areas in the field colour.
void draw_canvas(Host& host, const Canvas& canvas, const std::string& title);

}  // namespace zel
