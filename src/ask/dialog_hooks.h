#pragma once
// What a dialog of ZELASK asks of the program that shows it: the view
// screen with its field numbers drawn again (after help), and the status
// line of the menus (when the dialog is done with the row).

#include <functional>

namespace zel {

struct DialogHooks {
  std::function<void()> redraw_screen;
  std::function<void()> draw_status_line;
};

}  // namespace zel
