// ZELASK's menus: a list of item numbers shown with the shared menu
// routine, and the keys every menu serves alike: F4 shows the menu's help
// topic and redraws the view screen, the note-pad key opens the note pad,
// and both show the menu again.

#include "ask/ask_program.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/menu.h"

namespace zel {

bool Ask::any_enabled(std::initializer_list<int> items) const {
  for (int item : items)
    if (st_->text_table(3, item) == "Y") return true;
  return false;
}

Ask::Answer Ask::menu(std::initializer_list<int> items, int header, std::string_view topic,
                      const std::function<void()>& after_show, const std::function<void()>& after_help) {
  CommonState& st = *st_;
  const int n = static_cast<int>(items.size());
  for (;;) {
    int i = 0;
    for (int item : items) st.menu_items(++i) = static_cast<std::int16_t>(item);
    const MenuShown shown = show_menu(*host_, n, header);
    last_menu_ = shown;
    if (after_show) after_show();
    const MenuChoice choice = read_menu_choice(*host_, shown, n);
    if (choice.key_code == key_code::kHelp) {
      if (st.help_available > 0) {
        show_help(*host_, topic);
        if (after_help) after_help();
        else redraw_view();
      }
      continue;
    }
    if (choice.key_code == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      continue;
    }
    return {choice.position, choice.key_code, choice.typed};
  }
}

}  // namespace zel
