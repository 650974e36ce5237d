// Choosing the file to browse: its name typed (with its drive when the
// data drive is not fixed) or taken from the list of the access name's
// views, the help files by name, and the key field by its label. Only the
// views the administration file registers for the access name are offered
// and opened.

#include <cctype>
#include <vector>

#include "order/browser_text.h"
#include "order/order_program.h"
#include "platform/keyboard.h"
#include "shared/views/adm_record.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

using namespace browser;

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

bool Order::choose_file(FileChoice& out, int& key) {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  for (;;) {
    // Step 1: the title row and the status line.
    scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), kReverse);
    scr.put(st.msg_row - 1, st.win_col, frame_line(st, st.win_width), kReverse);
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
      if (st.fkey_file(kBrowsedSlot, 1).empty()) continue;
      out = slot_choice(st, kBrowsedSlot);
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
        out = FileChoice{help_screen_name(st, help), "", "", 0};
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
    show_message(*host_, "68-NO FILE IS REGISTERED FOR ACCESS NAME " + st.access_name);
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

}  // namespace zel
