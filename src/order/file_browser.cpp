// The file browser: while the entry screen of the current view stays in
// sight, the records of another view registered for the access name are
// shown seven fields at a time in a window in one of four corners. The
// current view's state is kept aside and comes back when the browser ends.

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "order/order_program.h"
#include "platform/keyboard.h"
#include "shared/adm_record.h"
#include "shared/help_viewer.h"
#include "shared/line_editor.h"
#include "shared/menu.h"
#include "shared/screen_file.h"
#include "shared/screen_frame.h"
#include "shared/view_display.h"
#include "shared/view_files.h"

namespace zel {
namespace {

constexpr int kWindowLines = 7;
constexpr int kBrowserSlot = 5;  // the function-key table's slot of the file browsed
constexpr Colour kReverse{0, 7};
constexpr int kMenu[] = {59, 60, 61, 34, 62, 78};
constexpr int kAltCode = 2;  // the key code of an Alt-digit stored by the menu line
const std::string kEnterKey = "\x11\xc4\xd9";

std::string fit(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

std::string trim_input(std::string_view s) {
  const auto end = s.find_last_not_of("_ ");
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A name shown without its drive ("B:CUST" -> "CUST").
std::string without_drive(std::string_view name) {
  return std::string(name.size() > 2 && name[1] == ':' ? name.substr(2) : name);
}

// A stored file name shown without its drive and extension ("B:CUST.SCR" -> "CUST").
std::string bare_name(std::string_view stored) { return without_drive(without_extension(stored)); }

FileChoice slot_choice(const CommonState& st, int slot) {
  return FileChoice{st.fkey_file(slot, 1), st.fkey_file(slot, 2), st.fkey_file(slot, 3), st.fkey_info(slot, 1)};
}

// The administration records the access name may browse: not report views
// or procedures, drives set as for every view.
std::vector<AdmRecord> registry(Host& host) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  std::vector<AdmRecord> out;
  if (files.open_random(view_slot::kSecondary, st.adm_path + "SCREEN.ADM", kAdmReclen, false) == FileError::none) {
    const long records = files.length(view_slot::kSecondary) / kAdmReclen;
    for (long n = 1; n <= records; ++n) {
      if (files.get(view_slot::kSecondary, n) != FileError::none ||
          adm_table_end(files.buffer(view_slot::kSecondary)))
        break;
      AdmRecord r = tie_adm_record(files.buffer(view_slot::kSecondary));
      if (r.kind == "PC" || r.kind == "DB") continue;
      set_adm_drives(st, r);
      out.push_back(r);
    }
  }
  files.close(view_slot::kSecondary);
  return out;
}

FileChoice choice_of(const AdmRecord& r) {
  FileChoice c;
  c.scr_name = name_to_blank(r.screen_view) + ".SCR";
  c.screen_kind = adm_is_master(r) ? 0 : 1;
  if (c.screen_kind == 1) c.data_view = name_to_blank(r.data_view);
  return c;
}

}  // namespace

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
      redraw_entry_screen();
      continue;
    }
    if (k >= 40 && k <= 43) {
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
        const int n = code - 119;
        window_ = n == 8 ? Colour{0, 7} : Colour{15, static_cast<std::uint8_t>(n - 1)};
        draw_window();
      }
      continue;
    }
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

bool Order::choose_file(FileChoice& out, int& key) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  for (;;) {
    // Step 1: the title row and the status line.
    scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), kReverse);
    scr.put(st.msg_row - 1, st.win_col, repeat(st.frm_h, st.win_width), kReverse);
    scr.put(st.msg_row - 1, st.win_col, "PRESS  F1  Key TO EXIT", kReverse);
    // Step 2: the name.
    clear_message_area(*host_);
    scr.set_colour(15, 0);
    scr.locate(st.msg_row, st.win_col + 3);
    scr.print("ENTER FILE NAME =>");
    const int first = scr.col();
    scr.print("________");
    scr.put(st.msg_row, first + 8 + 15, "( S - FILE NAME SELECTION )", Colour{15, 0});
    scr.locate(st.msg_row, first);
    std::string buffer(8, '_');
    st.state_code = 0;
    key = line_edit(*host_, buffer, first, first + 7);
    scr.set_colour(7, 0);
    if (key == key_code::kF1 || key == key_code::kF2 || key == key_code::kF3) return false;
    if (key == key_code::kHelp || key == key_code::kNotePad) {
      if (key == key_code::kNotePad) {
        note_pad(*host_, key_code::kNotePad);
      } else if (st.help_available > 0) {
        show_help(*host_, "2.09.2");
        redraw_entry_screen();
      }
      continue;
    }
    const std::string name = trim_input(buffer);
    // Step 3: an empty name opens the file browsed before.
    if (name.empty()) {
      if (st.fkey_file(kBrowserSlot, 1).empty()) continue;
      out = slot_choice(st, kBrowserSlot);
      return true;
    }
    // Step 4: the list of the access name's files.
    if (name == "S") {
      if (select_from_list(out)) return true;
      continue;
    }
    // Step 5: the help files, in the administration path.
    for (const char* help : {"HELPUSER", "PROCUSER"}) {
      if (name.find(help) != std::string::npos) {
        out = FileChoice{st.adm_path + help + ".SCR", "", "", 0};
        return true;
      }
    }
    // Step 6: a view name, its drive, and its place in the administration file.
    if (!valid_view_name(name)) {
      show_message(*host_, "73-" + name + " IS NOT A FILE NAME: TYPE THE NAME ALONE, WITHOUT DRIVE OR \".\"");
      continue;
    }
    char drive = st.data_drive.empty() ? ' ' : st.data_drive[0];
    while (drive == ' ') {
      clear_message_area(*host_);
      scr.set_colour(15, 0);
      scr.locate(st.msg_row, st.win_col + 3);
      scr.print("ENTER DRIVE (A-" + st.last_drive + ")=>");
      const int at = scr.col();
      std::string d = "_";
      scr.print(d);
      scr.locate(st.msg_row, at);
      const int dk = line_edit(*host_, d, at, at);
      scr.set_colour(7, 0);
      if (dk == key_code::kF1 || dk == key_code::kF2 || dk == key_code::kF3) break;
      if (dk == key_code::kHelp && st.help_available > 0) {
        show_help(*host_, "0.06");
        redraw_entry_screen();
        continue;
      }
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])));
      if (c >= 'A' && !st.last_drive.empty() && c <= st.last_drive[0]) drive = c;
    }
    if (drive == ' ') continue;
    st.scr_name = std::string(1, drive) + ":" + name + ".SCR";
    if (!registered(name, out)) continue;
    // Step 7: the key field, by its label.
    for (;;) {
      scr.set_colour(15, 0);
      scr.locate(st.msg_row + 1, st.win_col + 3);
      scr.print("ENTER FIELD NAME (OPTIONAL) =>");
      const int at = scr.col();
      std::string field(12, '_');
      scr.print(field);
      scr.locate(st.msg_row + 1, at);
      const int fk = line_edit(*host_, field, at, at + 11);
      scr.set_colour(7, 0);
      if (fk == key_code::kF1 || fk == key_code::kF2 || fk == key_code::kF3) break;
      if (fk == key_code::kHelp && st.help_available > 0) {
        show_help(*host_, "2.09.2");
        redraw_entry_screen();
        continue;
      }
      std::string label = trim_input(field);
      if (!label.empty() && label[0] == ':') continue;
      if (!label.empty() && label.size() < 12 && label.back() != ':') label += ':';
      out.key_name = label;
      return true;
    }
  }
}

bool Order::registered(const std::string& name, FileChoice& out) {
  CommonState& st = *st_;
  bool other_access = false;
  bool found = false;
  for (const AdmRecord& r : registry(*host_)) {
    const std::string screen = name_to_blank(r.screen_view);
    if (screen.size() < 3 || screen.substr(2) != name) continue;
    if (!adm_for_access(r, st.access_name)) {
      other_access = true;
      continue;
    }
    // A master record of the name is taken before an alternate one.
    if (!found || adm_is_master(r)) out = choice_of(r);
    found = true;
    if (adm_is_master(r)) break;
  }
  if (found) return true;
  show_message(*host_, other_access ? "71-" + name + " IS USED BY OTHER ACCESS NAMES: NOT SHOWN"
                                    : "72-" + name + " HAS NO REFERENCE IN ADMINISTRATION FILE: NOT SHOWN");
  return false;
}

bool Order::select_from_list(FileChoice& out) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  std::vector<AdmRecord> list;
  for (const AdmRecord& r : registry(*host_))
    if (adm_for_access(r, st.access_name) && !name_to_blank(r.screen_view).empty()) list.push_back(r);
  if (list.empty()) {
    show_message(*host_, "76-NO FILE IS REGISTERED FOR ACCESS NAME " + st.access_name);
    return false;
  }
  scr.put(st.msg_row - 1, st.win_col,
          fit(" USE ARROWS (\x17) TO SCROLL NAMES,       PRESS " + kEnterKey + " KEY TO SELECT NAME",
              static_cast<std::size_t>(st.win_width)),
          kReverse);
  const int row = st.msg_row;
  const int col = st.win_col + 3 + 18;  // where the name is typed
  std::size_t at = 0;
  for (;;) {
    const AdmRecord& r = list[at];
    const std::string text = without_drive(name_to_blank(r.screen_view)) + "  by  " + r.key_name;
    scr.put(row, col, fit(text, static_cast<std::size_t>(std::max(st.win_col + st.win_width - col, 1))), Colour{15, 0});
    scr.locate(row, col);
    host_->keyboard().discard();
    const Key k = host_->keyboard().wait(scr);
    if (!k.extended && k.ch == kEnter) {
      out = choice_of(r);
      out.key_name = r.key_name;
      return true;
    }
    if (!k.extended) continue;
    if (k.scan == scan::Down) at = (at + 1) % list.size();
    else if (k.scan == scan::Up) at = at == 0 ? list.size() - 1 : at - 1;
    else if (k.scan >= scan::F1 && k.scan <= scan::F1 + 2) return false;
    else if (k.scan == scan::F1 + 3 && st.help_available > 0) {
      show_help(*host_, "2.09.2");
      redraw_entry_screen();
      return false;
    }
  }
}

bool Order::open_and_show(const FileChoice& choice) {
  CommonState& st = *st_;
  shown_ = 0;
  if (!other_->open(choice)) return false;
  st.fkey_file(kBrowserSlot, 1) = choice.scr_name;
  st.fkey_file(kBrowserSlot, 2) = choice.data_view;
  st.fkey_file(kBrowserSlot, 3) = choice.key_name;
  st.fkey_info(kBrowserSlot, 1) = static_cast<std::int16_t>(choice.screen_kind);
  st.fkey_info(kBrowserSlot, 2) = static_cast<std::int16_t>(other_->key_position());
  first_line_ = 0;
  show_position(1);
  return true;
}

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
  if (first_line_ >= static_cast<int>(fields.size())) first_line_ = 0;
  for (int line = 0; line < kWindowLines; ++line) {
    const std::size_t at = static_cast<std::size_t>(first_line_ + line);
    std::string text;
    if (at < fields.size()) {
      const int f = fields[at];
      std::string label = st.field_label(f);
      label.resize(static_cast<std::size_t>(std::max<int>(st.field_attr(attr::kLabelLength, f), 0)), ' ');
      text = label + st.field_value(f);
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
    host_->screen().put(st.msg_row + (c - 1) / 2, st.win_col + (c - 1) % 2, std::string(1, mark), map);
  }
}

void Order::draw_fkey_line() {
  CommonState& st = *st_;
  const int row = st.msg_row + 2;
  host_->screen().put(row, st.win_col, std::string(static_cast<std::size_t>(st.win_width), ' '), Colour{7, 0});
  for (int k = 1; k <= 4; ++k) {
    if (st.fkey_file(k, 1).empty()) continue;
    const int col = 19 * k + st.win_col - 17 + (k == 1 ? 1 : 0);
    host_->screen().put(row, col, fit("F" + std::to_string(k + 6) + "-" + bare_name(st.fkey_file(k, 1)), 16),
                        Colour{15, 0});
  }
}

void Order::bind_function_key() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  clear_message_area(*host_);
  draw_fkey_line();
  scr.put(st.msg_row, st.win_col + 2,
          "PRESS F Key (F7-F10) TO ASSIGN A FUNCTION KEY TO FILE " + bare_name(st.fkey_file(kBrowserSlot, 1)),
          Colour{15, 0});
  scr.put(st.msg_row + 1, st.win_col + 2, "OTHERWISE, PRESS " + kEnterKey + " Key", Colour{15, 0});
  for (;;) {
    host_->keyboard().discard();
    const Key k = host_->keyboard().wait(scr);
    if (!k.extended && k.ch == kEnter) return;
    if (!k.extended) continue;
    if (k.scan >= scan::F1 && k.scan <= scan::F1 + 2) return;
    if (k.scan >= scan::F1 + 6 && k.scan <= scan::F10) {
      const int slot = k.scan - (scan::F1 + 6) + 1;
      for (int j = 1; j <= 3; ++j) st.fkey_file(slot, j) = st.fkey_file(kBrowserSlot, j);
      for (int j = 1; j <= 2; ++j) st.fkey_info(slot, j) = st.fkey_info(kBrowserSlot, j);
      return;
    }
  }
}

void Order::redraw_entry_screen() {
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
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int position = other_->search(key);
  if (position == 0) {
    show_message(*host_, "77-NO RECORD OF " + without_drive(other_->data_name()) + " HAS A KEY BEGINNING WITH " + key);
    return;
  }
  if (other_->read(position) != OtherFile::Read::record) return;
  shown_ = position;
  shifted_ = false;
  show_record(full_screen);
}

void Order::restore_view_state() {
  CommonState& st = *st_;
  if (!saved_) return;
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
  if (key != key_code::kF3 && st.field_attr(attr::kCode, st.max_fields + 1) == 0 && st.return_code > 0) {
    st.state_code = 0;
    start("ZELASK");
  }
  FileSlots& slots = host_->files();
  slots.close(view_slot::kIndex);
  slots.close(view_slot::kData);
  if (st.out_kind == 0 && !st.dat_name.empty()) {
    ViewFiles files(*host_);
    files.open_index();
    files.open_data();
  }
  st.state_code = 109;
  st.return_code = static_cast<std::int16_t>(key);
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
