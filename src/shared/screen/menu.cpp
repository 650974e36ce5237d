/*
 * Prints a menu prompt with its enabled items in cells of fixed width, then reads the answer and
 * matches it to an item code. The first step returns where the prompt's input area lies and
 * whether field numbers may be typed; the second needs that result, the same n and unchanged
 * menu_items, since its answer is a position in that list.
 */
#include "shared/screen/menu.h"

#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

bool enabled(const CommonState& st, int item) { return st.text_table(3, item) == "Y"; }

}  // namespace

MenuShown show_menu(Host& host, int n, int h) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  scr.set_colour(15, st.monochrome() ? 0 : 1);
  if (h > -1) {
    clear_message_area(host);
    scr.locate(st.msg_row, st.win_col + 3);
  }
  MenuShown shown;
  scr.print("ENTER =>");
  shown.row = scr.row();
  shown.col = scr.col();
  scr.print("__");

  int count = 0;
  for (int i = 1; i <= n; ++i) count += enabled(st, st.menu_items(i)) ? 1 : 0;
  int indent = 0;
  // An indent of 19, one cell, lines wrapped rows up with the first cell (3 + 19 = 22); without it
  // they start at win_col + 3 and gain a cell. Once the sum reaches 10, an h above 1 becomes 1,
  // which selects FIELD_NUMBER.
  if (h == -1 && count == 6) indent = 0;
  else if ((h < 0 ? -h : h) + count < 10) indent = 19;
  else if (h > 1) h = 1;

  // The cells start on the message row even when "ENTER =>" went to the
  // cursor elsewhere.
  const int cell = 19;
  int row = st.msg_row;
  int col = st.win_col + 22;
  int printed = 0;
  auto next_cell = [&](const std::string& text) {
    if (printed > 0) {
      col += cell;
      // A cell starting at scr_width - 18 just fits. With 80 columns and win_col 1, cells start at
      // 23, 42 and 61; 80 wraps.
      if (col > st.scr_width - 18) {
        ++row;
        col = st.win_col + 3 + indent;
      }
    }
    if (printed == 11) scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), scr.colour());
    scr.locate(row, col);
    scr.print(text);
    ++printed;
  };
  if (h != 0) {
    shown.field_number = h == 1;
    next_cell(h == 1 ? "FIELD_NUMBER" : "WINDOW_NUMBER");
  }
  for (int i = 1; i <= n; ++i) {
    const int item = st.menu_items(i);
    if (enabled(st, item)) next_cell(st.text_table(1, item) + "-" + st.text_table(2, item));
  }
  if (printed <= 11)
    scr.put(st.title_row, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), Colour{0, 7});
  scr.set_colour(7, 0);
  return shown;
}

MenuChoice read_menu_choice(Host& host, const MenuShown& menu, int n) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  scr.set_colour(15, 0);
  scr.locate(menu.row, menu.col);
  scr.print("__");
  const int width = menu.field_number ? (st.input_style == 2 ? 3 : 2) : 1;
  std::string buffer(static_cast<std::size_t>(width), ' ');
  scr.locate(menu.row, menu.col);
  MenuChoice choice;
  EditOptions options;
  options.menu_letter = true;
  choice.key_code = line_edit(host, buffer, menu.col, menu.col + width - 1, options);
  choice.typed = buffer;
  scr.set_colour(7, 0);
  const int k = choice.key_code;
  if ((k >= 5 && k <= 7) || k == key_code::kHelp || k == key_code::kPgUp || k == key_code::kPgDn) return choice;
  // A code may stand anywhere in the answer, and the first match in menu order wins: "12" picks
  // code "1" if it is listed before "2". An empty code is skipped because it would match every
  // answer.
  for (int i = 1; i <= n; ++i) {
    const int item = st.menu_items(i);
    const std::string& code = st.text_table(1, item);
    if (enabled(st, item) && !code.empty() && buffer.find(code) != std::string::npos) {
      choice.position = i;
      break;
    }
  }
  return choice;
}

}  // namespace zel
