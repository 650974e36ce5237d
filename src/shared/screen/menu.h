#pragma once
// Menus of coded items: the items are item numbers into the text table
// (code, text, enabled flag), listed in menu_items(1..n).

#include <string>

namespace zel {

class Host;

// Where a shown menu takes its answer, for read_menu_choice.
struct MenuShown {
  int row = 0;
  int col = 0;
  bool field_number = false;  // the pseudo-item "FIELD_NUMBER" is shown
};

// Shows "ENTER =>__" and the enabled items of menu_items(1..n). Header mode
// h: -1 or less prints at the cursor without clearing; 0 plain; 1 with the
// pseudo-item "FIELD_NUMBER"; any other value with "WINDOW_NUMBER".
MenuShown show_menu(Host& host, int n, int header_mode);

struct MenuChoice {
  int position = 0;  // position of the chosen item in menu_items; 0 none
  int key_code = 0;
  std::string typed;  // the answer as typed (field numbers, ...)
};
MenuChoice read_menu_choice(Host& host, const MenuShown& menu, int n);

}  // namespace zel
