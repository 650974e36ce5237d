// The file browser: while the entry screen of the current view stays in
// sight, the records of another view registered for the access name are
// shown seven fields at a time in a window in one of four corners. The
// current view's state is kept aside and comes back when the browser ends.

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "order/browser_text.h"
#include "order/order_program.h"
#include "platform/keyboard.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/menu.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

using namespace browser;

// Also the step between pages of fields, which keeps first_line_ a multiple of seven.
constexpr int kWindowLines = 7;
// The order matters: the place of an entry here, counted from 1, is the mc.position that the
// switch in file_browser acts on.
constexpr int kMenu[] = {59, 60, 61, 34, 62, 78};
constexpr int kAltCode = 2;  // the key code of an Alt-digit stored by the menu line

}  // namespace

// Each turn first gets a file open if choose is set, then redraws the menu and handles one answer.
// From here on *st_ describes the browsed file and saved_ the entry view, so the copy has to be
// taken before anything is opened. The loop is left through end_browser, which starts another
// program; nothing here handles a return from it.
void Order::file_browser() {
  CommonState& st = *st_;
  saved_ = std::make_unique<CommonState>(st);
  other_ = std::make_unique<OtherFile>(*host_);
  host_->files().close(view_slot::kControl);
  host_->files().close(view_slot::kSecondary);
  corner_ = 1;
  window_ = Colour{0, 7};
  bool choose = true;
  for (;;) {
    if (choose) {
      FileChoice c;
      int key = 0;
      if (!choose_file(c, key)) end_browser(key);
      // choose is still true after a failed open, so the user is asked for a file again.
      if (!open_and_show(c)) continue;
      choose = false;
    }
    // Step 3: the browser menu.
    int i = 0;
    for (int item : kMenu) st.menu_items(++i) = static_cast<std::int16_t>(item);
    const MenuShown shown = show_menu(*host_, 6, 0);
    draw_corner_map();
    draw_fkey_line();
    if (!st.monochrome())
      host_->screen().put(st.title_row, st.win_col, fit("PRESS  ALT  Key AND A NUMBER (1-8) FOR BACKGROUND COLOR",
                                                        static_cast<std::size_t>(st.win_width)), kReverse);
    st.state_code = 6;  // the one-character menu line takes F7-F10 and Alt with a digit
    const MenuChoice mc = read_menu_choice(*host_, shown, 6);
    st.state_code = 0;
    const int k = mc.key_code;
    const char typed = mc.typed.empty() ? ' ' : mc.typed[0];
    if (k == key_code::kF2 || k == key_code::kF3) end_browser(k);
    if (k == key_code::kF1) continue;
    if (k == key_code::kHelp) {
      if (st.help_available > 0) {
        // Help overwrites the screen, so the entry screen is painted first and the window on top
        // of it; the other order would bury the window.
        show_help(*host_, "2.09");
        redraw_entry_screen();
        draw_window();
      }
      continue;
    }
    if (k == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      continue;
    }
    if (k == key_code::kF5) {
      // shown_ keeps its value, so an arrow key or a corner digit brings the cleared window back
      // with the same record.
      redraw_entry_screen();
      continue;
    }
    if (k >= 40 && k <= 43) {
      // Codes 40 to 43 are F7 to F10 and give slots 1 to 4. An unassigned slot is ignored; one
      // whose file does not open leads to the file choice, because the former file is no longer
      // shown.
      const int slot = k - 39;
      if (!st.fkey_file(slot, 1).empty() && !open_and_show(slot_choice(st, slot))) choose = true;
      continue;
    }
    if (k == key_code::kUp || k == key_code::kDown || k == key_code::kRight) {
      if (shown_ == 0) continue;
      if (k == key_code::kRight) {
        shifted_ = true;
      } else {
        int count = 0;
        for (int f = 1; f <= st.field_count; ++f)
          if (st.field_attr(attr::kLength, f) > 0 && field_shown(st, f)) ++count;
        // Start of the last page: 17 fields give 16 / 7 * 7 = 14, so Down goes 0, 7, 14 and back
        // to 0, and Up from 0 goes to 14. Exactly seven fields give 0, a single page.
        const int last_page = count > 0 ? (count - 1) / kWindowLines * kWindowLines : 0;
        if (k == key_code::kDown) first_line_ = first_line_ + kWindowLines > last_page ? 0 : first_line_ + kWindowLines;
        else first_line_ = first_line_ == 0 ? last_page : first_line_ - kWindowLines;
        shifted_ = false;
      }
      draw_window();
      continue;
    }
    const auto code = static_cast<unsigned char>(typed);
    if (k == kAltCode && code >= 120 && code <= 127) {
      if (!st.monochrome()) {
        // Code 120 is digit 1 and 127 is digit 8. Digits 1 to 7 put colour 15 on backgrounds 0 to
        // 6; digit 8 returns to the colours the browser starts with.
        const int n = code - 119;
        window_ = n == 8 ? Colour{0, 7} : Colour{15, static_cast<std::uint8_t>(n - 1)};
        draw_window();
      }
      continue;
    }
    // A digit counts as a corner when no menu entry was picked. The window is drawn in the new
    // corner without erasing the old one, which stays in sight until F5.
    if (mc.position == 0 && typed >= '1' && typed <= '4') {
      corner_ = typed - '0';
      draw_window();
      continue;
    }
    switch (mc.position) {
      case 1:
        other_->close();
        shown_ = 0;
        choose = true;
        break;
      case 2:
        // Past the last record the display wraps to the first, whereas going back stops at record
        // 1.
        if (!show_position(shown_ + 1)) show_position(1);
        break;
      case 3:
        if (shown_ > 1) show_position(shown_ - 1);
        break;
      case 4: key_search("2.09", false); break;
      case 5: bind_function_key(); break;
      case 6: end_browser(k);
      default: break;
    }
  }
}

// shown_ drops to 0 before the open, so after a failure draw_window has nothing to draw. The
// browsed slot is filled after a successful open, which lets bind_function_key copy it as it
// stands. A file without a readable first record still counts as open: the result is true and
// shown_ stays 0.
bool Order::open_and_show(const FileChoice& choice) {
  CommonState& st = *st_;
  shown_ = 0;
  if (!other_->open(choice)) return false;
  st.fkey_file(kBrowsedSlot, 1) = choice.scr_name;
  st.fkey_file(kBrowsedSlot, 2) = choice.data_view;
  st.fkey_file(kBrowsedSlot, 3) = choice.key_name;
  st.fkey_info(kBrowsedSlot, 1) = static_cast<std::int16_t>(choice.screen_kind);
  st.fkey_info(kBrowsedSlot, 2) = static_cast<std::int16_t>(other_->key_position());
  first_line_ = 0;
  show_position(1);
  return true;
}

// A failed read leaves shown_ alone, so the caller can try another position. first_line_ is kept
// too, so stepping through records stays on the same page of fields.
bool Order::show_position(int position) {
  if (other_->read(position) != OtherFile::Read::record) return false;
  shown_ = position;
  shifted_ = false;
  draw_window();
  return true;
}

void Order::show_record(bool full_screen) {
  CommonState& st = *st_;
  if (!full_screen) {
    draw_window();
    return;
  }
  // Pages are read, not typed into: no input positions are marked.
  st.state_code = 9;
  display_record(*host_);
  st.state_code = 0;
}

void Order::draw_window() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  if (shown_ == 0) return;
  // With a win_width of 80 each window has 39 columns of text; a right-hand one adds two for its
  // frame character and a blank. A lower window starts nine rows above msg_row: for msg_row 23 it
  // fills rows 14 to 20, with the file name on 13 and the key hint on 22.
  const int width = st.win_width / 2 - 1;
  const bool right = corner_ == 2 || corner_ == 4;
  const int top = corner_ <= 2 ? 2 : st.msg_row - kWindowLines - 2;
  const int left = right ? st.scr_width / 2 + st.win_col - 2 : st.win_col;
  const int span = width + (right ? 2 : 0);
  // Step 4: the line above names the file.
  if (top != 2) scr.put(top - 1, left, std::string(static_cast<std::size_t>(span), ' '), Colour{7, 0});
  scr.put(top - 1, left + 15, fit(without_drive(other_->data_name()), 10), window_);
  std::vector<int> fields;
  for (int f = 1; f <= st.field_count; ++f)
    if (st.field_attr(attr::kLength, f) > 0 && field_shown(st, f)) fields.push_back(f);
  // The record may show fewer fields than the page reached; the window then returns to the first
  // page.
  if (first_line_ >= static_cast<int>(fields.size())) first_line_ = 0;
  for (int line = 0; line < kWindowLines; ++line) {
    // Lines beyond the last field are still written, as blanks, to wipe what an earlier page left
    // there.
    const std::size_t at = static_cast<std::size_t>(first_line_ + line);
    std::string text;
    if (at < fields.size()) {
      const int f = fields[at];
      std::string label = st.field_label(f);
      label.resize(static_cast<std::size_t>(std::max<int>(st.field_attr(attr::kLabelLength, f), 0)), ' ');
      text = label + st.field_value(f);
      // With a width of 39, a text of 60 characters now shows its last 21. Shorter texts stay
      // unshifted, and a second Right changes nothing, since shifted_ is just a flag.
      if (shifted_ && text.size() > static_cast<std::size_t>(width)) text = text.substr(static_cast<std::size_t>(width));
    }
    std::string shown = fit(text, static_cast<std::size_t>(width));
    if (right) shown = st.frm_v + " " + shown;
    scr.put(top + line, left, shown, window_);
  }
  scr.put(st.msg_row - 1, st.win_col,
          fit("   USE ARROWS \x1b\x17\x1a TO SCROLL FIELDS, PRESS  F5  Key  TO CLEAR WINDOW(S)",
              static_cast<std::size_t>(st.win_width)),
          kReverse);
}

void Order::draw_corner_map() {
  CommonState& st = *st_;
  const Colour map = st.monochrome() ? kReverse : Colour{15, 2};
  for (int c = 1; c <= 4; ++c) {
    const std::size_t at = static_cast<std::size_t>(26 + c - 1);
    char mark = at < st.xlat_to.size() ? st.xlat_to[at] : static_cast<char>('0' + c);
    if (c == corner_) mark = '\x04';
    // Corners 1 and 2 fall on the first row and 3 and 4 on the second, matching the places of the
    // windows on the screen.
    host_->screen().put(st.msg_row + (c - 1) / 2, st.win_col + (c - 1) % 2, std::string(1, mark), map);
  }
}

void Order::draw_fkey_line() {
  CommonState& st = *st_;
  const int row = st.msg_row + 2;
  host_->screen().put(row, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), Colour{7, 0});
  for (int k = 1; k <= 4; ++k) {
    if (st.fkey_file(k, 1).empty()) continue;
    // With win_col 1 the columns are 4, 22, 41 and 60, which leaves room for 16 characters each.
    const int col = 19 * k + st.win_col - 17 + (k == 1 ? 1 : 0);
    host_->screen().put(row, col, fit("F" + std::to_string(k + 6) + "-" + bare_name(st.fkey_file(k, 1)), 16),
                        Colour{15, 0});
  }
}

// Enter and F1 to F3 leave the table unchanged, and other keys outside F7 to F10 are ignored.
// Assigning to a slot in use replaces its file.
void Order::bind_function_key() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  clear_message_area(*host_);
  draw_fkey_line();
  scr.put(st.msg_row, st.win_col + 2,
          "PRESS F Key (F7-F10) TO ASSIGN A FUNCTION KEY TO FILE " + bare_name(st.fkey_file(kBrowsedSlot, 1)),
          Colour{15, 0});
  scr.put(st.msg_row + 1, st.win_col + 2, "OTHERWISE, PRESS " + kEnterKey + " Key", Colour{15, 0});
  for (;;) {
    const Key k = host_->keyboard().wait(scr);
    if (!k.extended && k.ch == kEnter) return;
    if (!k.extended) continue;
    if (k.scan >= scan::F1 && k.scan <= scan::F1 + 2) return;
    if (k.scan >= scan::F1 + 6 && k.scan <= scan::F10) {
      const int slot = k.scan - (scan::F1 + 6) + 1;
      for (int j = 1; j <= 3; ++j) st.fkey_file(slot, j) = st.fkey_file(kBrowsedSlot, j);
      for (int j = 1; j <= 2; ++j) st.fkey_info(slot, j) = st.fkey_info(kBrowsedSlot, j);
      return;
    }
  }
}

void Order::redraw_entry_screen() {
  // The drawing calls work on *st_, so the entry view's state is swapped in for them and out again
  // afterwards. saved_ must be held, and both swaps are needed, or the browser would go on with
  // the wrong view's fields.
  std::swap(*st_, *saved_);
  if (st_->record_shown == 1) display_record(*host_);
  else draw_empty_form(*host_, false);
  std::swap(*st_, *saved_);
}

void Order::key_search(std::string_view topic, bool full_screen) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  const int f = other_->key_field();
  clear_message_area(*host_);
  scr.set_colour(15, 0);
  scr.locate(st.msg_row, st.win_col + 3);
  std::string label = st.field_label(f);
  // Drops trailing blanks; a label of nothing but blanks becomes empty.
  label.erase(label.find_last_not_of(' ') == std::string::npos ? 0 : label.find_last_not_of(' ') + 1);
  scr.print("ENTER SELECTION: " + label + "=>");
  const int at = scr.col();
  const int len = std::max<int>(st.key_len, 1);
  std::string buffer(static_cast<std::size_t>(len), '_');
  scr.print(buffer);
  scr.locate(st.msg_row, at);
  st.state_code = 0;
  const int k = line_edit(*host_, buffer, at, at + len - 1);
  scr.set_colour(7, 0);
  if (k == key_code::kHelp && st.help_available > 0) {
    show_help(*host_, topic);
    if (!full_screen) redraw_entry_screen();
    if (shown_ > 0) show_record(full_screen);
    return;
  }
  if (k == key_code::kF1 || k == key_code::kF2 || k == key_code::kF3) return;
  std::string key = prepare_for_storage(st, trim_input(buffer));
  if (key.empty()) return;
  // The search gets the key in capitals, so cust and CUST find the same record.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int position = other_->search(key);
  if (position == 0) {
    show_message(*host_, "69-NO RECORD OF " + without_drive(other_->data_name()) + " HAS A KEY BEGINNING WITH " + key);
    return;
  }
  // shown_ changes after a good read, so a failed one keeps the earlier record current.
  if (other_->read(position) != OtherFile::Read::record) return;
  shown_ = position;
  shifted_ = false;
  show_record(full_screen);
}

void Order::restore_view_state() {
  CommonState& st = *st_;
  if (!saved_) return;
  // The function keys and notes may have changed while browsing. They are copied into the saved
  // state before it replaces the live one, or those changes would be lost. A second call finds
  // saved_ empty and does nothing.
  saved_->fkey_file = st.fkey_file;
  saved_->fkey_info = st.fkey_info;
  saved_->note_lines = st.note_lines;
  st = *saved_;
  saved_.reset();
}

// Step 8 and the hand-over: the view's state and files back, then to
// ZELASK when it asked for the browser, else to ZELENTRY or ZELHUB.
void Order::end_browser(int key) {
  CommonState& st = *st_;
  if (other_) other_->close();
  restore_view_state();
  // These values must be those of the entry view, so the test has to follow restore_view_state.
  if (key != key_code::kF3 && st.field_attr(attr::kCode, st.max_fields + 1) == 0 && st.return_code > 0) {
    st.state_code = 0;
    start("ZELASK");
  }
  FileSlots& slots = host_->files();
  slots.close(view_slot::kIndex);
  slots.close(view_slot::kData);
  // Reopening relies on the restored names. With out_kind set or no dat_name, both slots stay
  // closed.
  if (st.out_kind == 0 && !st.dat_name.empty()) {
    ViewFiles files(*host_);
    files.open_index();
    files.open_data();
  }
  st.state_code = 109;
  st.return_code = static_cast<std::int16_t>(key);
  // Tested ahead of F3, so ZELPACK gets control whichever key ended the browser; the key itself
  // travels in return_code.
  if (st.out_kind != 0) {
    st.state_code = 30;
    slots.close_all();
    start("ZELPACK");
  }
  if (key == key_code::kF3) start("ZELHUB");
  st.state_code = 107;
  start("ZELENTRY");
}

}  // namespace zel
