#pragma once
// The painter of a new view: the user types the labels where they are to
// stand on the screen and marks each field's input area with "_". Arrows
// move, Enter goes to the next row, Backspace rubs out the character
// before the cursor, Del takes out the one under it and Ins opens a blank;
// F2 takes the painting, F3 leaves the designer, F4 is help, F5 clears the
// row the cursor is on.

#include <array>
#include <string>

#include "outside/tools/painted_view.h"
#include "outside/tools/tool_prompts.h"

namespace zel {

class Host;

enum class PaintEnd { done, leave };

// Paints on `canvas` (kept between calls, so that the user comes back to
// the painting as it was); `name` stands in the title bar, or `title` when
// one is given.
PaintEnd paint_view(Host& host, Canvas& canvas, const std::string& name, const std::string& title = {});

// What the painter shows and where its help is, so that the form painter
// paints with the same keys: the title bar, the status line, the two rows
// of hints, the help topics, the question before leaving, the place shown
// (the cursor's row and column less the origin) and where the cursor starts.
struct PaintSetup {
  std::string title;
  std::string status;
  std::array<std::string, 2> hints;
  std::string topic;
  std::string leave_question;
  std::string leave_topic;
  int row_origin = 0;
  int col_origin = 0;
  int start_row = 3;
  int start_col = 4;
  Redraw decorate;  // drawn over the canvas after each redraw, when set
};

PaintEnd paint_canvas(Host& host, Canvas& canvas, const PaintSetup& setup);

// Draws the canvas inside the frame, input areas in the field colour.
void draw_canvas(Host& host, const Canvas& canvas, const std::string& title);

}  // namespace zel
