// The output menu (where the report goes: list on the screen, on the
// printer, compressed on the printer; the list type; forms) and the list
// type menu.

#include "order/order_program.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/menu.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

namespace {

// Items of the output menu and of the list type menu.
constexpr int kDisplay = 74, kPrint = 77, kWide = 42, kListType = 50, kForm = 21, kLeave = 78;
constexpr int kFull = 47, kDetail = 48, kSummary = 49;

}  // namespace

// The status line: frame characters, with the name of the list type in
// reverse video at its left end.
void Order::show_report_type() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  std::string line;
  for (int c = st.win_col; c < st.win_col + st.win_width; ++c) line += st.frm_h;
  scr.put(st.msg_row - 1, st.win_col, line, Colour{7, 0});
  const int type = st.report_type;
  if (type >= 1 && type <= 3) scr.put(st.msg_row - 1, st.win_col, " " + st.text_table(2, 46 + type) + " ", Colour{0, 7});
}

void Order::output_menu() {
  CommonState& st = *st_;
  const int scratch = st.max_fields + 1;
  // A record on the entry screen: the report covers the records of its
  // key; otherwise the whole file, which a sort for one key does not serve.
  if (st.record_shown == 1) {
    st.field_attr(attr::kCode, scratch) = 0;
  } else {
    st.return_code = 2;
    if (st.field_attr(attr::kCode, scratch) == 0) st.sort_done = 0;
    st.field_attr(attr::kCode, scratch) = 2;
  }
  for (;;) {
    std::int16_t& type = st.field_attr(attr::kCopy, scratch);
    if (type < 1 || type > 3) type = 1;
    st.report_type = type;
    st.width_factor = 1.0F;
    const Answer a = menu({kDisplay, kPrint, kWide, kListType, kForm, kLeave}, "2.08");
    last_key_ = a.key;
    if (a.key == key_code::kF1) {
      st.record_shown = 0;
      st.field_label(scratch).clear();
      st.state_code = 114;
      start("ZELENTRY");
    }
    if (a.key == key_code::kF2 || a.key == key_code::kF3) {
      st.state_code = 110;
      st.return_code = static_cast<std::int16_t>(a.key);
      start("ZELHUB");
    }
    switch (a.position) {
      case 1:
        st.run_mode = 1;
        return;
      case 2:
        st.run_mode = 2;
        return;
      case 3:
        st.run_mode = 2;
        st.width_factor = 1.65F;
        return;
      case 4:
        list_type_menu();
        break;
      case 5:
        form_choice();
        return;
      case 6:
        st.state_code = 107;
        start("ZELENTRY");
      default:
        break;
    }
  }
}

void Order::list_type_menu() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  const int scratch = st.max_fields + 1;
  for (;;) {
    int i = 0;
    for (int item : {kFull, kDetail, kSummary, kLeave}) st.menu_items(++i) = static_cast<std::int16_t>(item);
    std::string line;
    for (int c = st.win_col; c < st.win_col + st.win_width; ++c) line += st.frm_h;
    scr.put(st.msg_row - 1, st.win_col, line, Colour{7, 0});
    scr.put(st.msg_row - 1, st.win_col + 33, st.text_table(2, kListType), Colour{0, 7});
    const MenuShown shown = show_menu(*host_, 4, 0);
    const MenuChoice c = read_menu_choice(*host_, shown, 4);
    if (c.key_code == key_code::kHelp) {
      if (st.help_available > 0) {
        show_help(*host_, "2.08.2");
        redraw_view();
      }
      continue;
    }
    if (c.key_code == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      continue;
    }
    if (c.key_code >= key_code::kF1 && c.key_code <= key_code::kF3) return;
    if (c.position >= 1 && c.position <= 3) {
      st.field_attr(attr::kCopy, scratch) = static_cast<std::int16_t>(c.position);
      return;
    }
    if (c.position == 4) return;
  }
}

}  // namespace zel
