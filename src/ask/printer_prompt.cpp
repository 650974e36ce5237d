// The printer number prompt: which of the three printers a list goes to.

#include "ask/ask_program.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {

void Ask::printer_prompt() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  for (;;) {
    clear_message_area(*host_);
    scr.set_colour(15, 0);
    scr.print("ENTER PRINTER ID.(1-3) =>");
    const int row = scr.row();
    const int col = scr.col();
    std::string buffer = st.printer_no >= 0 && st.printer_no <= 9 ? std::to_string(st.printer_no) : "_";
    scr.print(buffer);
    scr.locate(row, col);
    const int key = line_edit(*host_, buffer, col, col);
    scr.set_colour(7, 0);
    if (key >= key_code::kF1 && key <= key_code::kF3) return;
    if (key == key_code::kHelp) {
      if (st.help_available <= 0) continue;
      show_help(*host_, "2.03.2");
      redraw_view();
      status_line();
      return;
    }
    if (key == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      continue;
    }
    // Enter (or any other ending) without typing keeps the printer.
    if (key != key_code::kOrdinary) return;
    if (buffer[0] >= '1' && buffer[0] <= '3') {
      st.printer_no = static_cast<std::int16_t>(buffer[0] - '0');
      return;
    }
  }
}

}  // namespace zel
