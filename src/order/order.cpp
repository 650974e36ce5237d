// ZELORDER's start, its dispatch on the state code and every way out of it.

#include "order/order.h"

#include <memory>

#include "order/order_program.h"
#include "platform/keyboard.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/menu.h"
#include "shared/state/program_start.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {

void register_order(Host& host) {
  host.add_program("ZELORDER", [] { return std::make_unique<Order>(); });
}

void Order::run(Host& host) {
  host_ = &host;
  st_ = &host.state();
  start_code_ = st_->state_code;
  const ProgramStart ps = start_program(*st_);
  if (ps.fresh) not_printed(0);
  const int code = st_->state_code;
  st_->state_code = 0;
  if (code == 1 || code == 109) {
    // Keys that end while another file is looked at: the view's own state
    // goes back first, so that what zel writes on its way out is the view's.
    try {
      if (code == 1) help_menu();
      file_browser();
    } catch (const KeysEnded&) {
      if (other_) other_->close();
      restore_view_state();
      throw;
    }
  }
  if (code == 118) output_menu();
  if (code == 112) form_choice();
  prepare();
}

void Order::start(std::string_view program) { host_->start(st_->pgm_path + std::string(program)); }

void Order::redraw_view() {
  if (st_->record_shown == 1) display_record(*host_);
  else draw_empty_form(*host_, false);
  show_report_type();
}

int Order::message_key(std::string_view text) {
  Screen& scr = host_->screen();
  clear_message_area(*host_);
  scr.print(text);
  if (scr.col() > st_->win_width - 28) scr.locate(scr.row() + 1, st_->win_col);
  scr.print(", PRESS ANY KEY TO PROCEED");
  const Key k = host_->keyboard().wait(scr);
  if (k.extended && k.scan >= scan::F1 && k.scan <= scan::F1 + 2) return k.scan - 54;
  return key_code::kOrdinary;
}

Order::Answer Order::menu(std::initializer_list<int> items, std::string_view topic) {
  CommonState& st = *st_;
  const int n = static_cast<int>(items.size());
  for (;;) {
    int i = 0;
    for (int item : items) st.menu_items(++i) = static_cast<std::int16_t>(item);
    const MenuShown shown = show_menu(*host_, n, 0);
    if (st.msg_row - 1 >= 1) show_report_type();
    const MenuChoice choice = read_menu_choice(*host_, shown, n);
    if (choice.key_code == key_code::kHelp) {
      if (st.help_available > 0) {
        show_help(*host_, topic);
        redraw_view();
      }
      continue;
    }
    if (choice.key_code == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      continue;
    }
    return {choice.position, choice.key_code};
  }
}

// The report is not started: a running procedure goes on with its next
// step (this one marked failed), a report asked for in ZELASK goes back
// there, a form asks for its form again, anything else returns to data
// entry (or to ZELHUB after F3).
void Order::not_printed(int last_key) {
  CommonState& st = *st_;
  const int scratch = st.max_fields + 1;
  if (st.run_options(7) > 0) {
    if (st.proc_error.contains(st.proc_step)) st.proc_error(st.proc_step) = 1;
    st.proc_step = static_cast<std::int16_t>(st.proc_step + 1);
    st.return_code = static_cast<std::int16_t>(last_key);
    start("ZELHUB");
  }
  if (st.field_attr(attr::kCode, scratch) == 0 && st.return_code > 0) start("ZELASK");
  if (st.run_mode < 1) {
    st.state_code = 112;
    start("ZELORDER");
  }
  st.state_code = 107;
  if (last_key == key_code::kF3) {
    st.return_code = static_cast<std::int16_t>(last_key);
    start("ZELHUB");
  }
  start("ZELENTRY");
}

}  // namespace zel
