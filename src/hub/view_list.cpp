/*
 * Builds the list of views or report procedures that an access name may use from SCREEN.ADM, and
 * lets the user choose one from a paged menu. build_view_list has to run first: it fills the
 * access entries and their count in the common state, and selection_menu draws them and takes the
 * typed number as their index. With activity 2 the names are only printed and no entries are
 * stored. A choice leaves the screen name, access index and mode in the common state, where the
 * opening of the view picks them up.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "hub/view_prompt.h"
#include "shared/forms/procedure_file.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_lookup.h"

namespace zel {
namespace {

constexpr int kAdmSlot = 5;


std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The printed line of a record in the list of existing names.
std::string listed_name(const AdmRecord& a) {
  return a.screen_view.substr(2) + " -- " + a.kind + (adm_is_master(a) ? " (MASTER)" : " (ALTERNATE)");
}

// Decides whether a record of the access name belongs to the list.
bool counts(const CommonState& st, const AdmRecord& a) {
  // Activity 3 lists PC records alone. Otherwise PC is left out, and DB is let in only when option
  // 9 is 12 and option 10 is at least 4.
  if (st.activity == 3) return a.kind == "PC";
  if (st.run_options(9) == 12) return a.kind != "PC" && !(a.kind == "DB" && st.run_options(10) < 4);
  return a.kind != "DB" && a.kind != "PC";
}

void store_entry(CommonState& st, const AdmRecord& a, int record) {
  const std::string& screen = a.screen_view;
  // A blank among the first three characters, where the drive, the colon and the first letter of
  // the name stand, keeps the record out of the list; the count does not rise.
  if (screen.substr(0, 3).find(' ') != std::string::npos) return;
  const int i = st.access_count + 1;
  const std::string name = name_to_blank(screen);
  const bool plain = st.run_options(9) == 0 && st.run_options(1) == 0 && st.activity != 3;
  std::string text = name;
  const bool key_blank = a.key_name == std::string(12, ' ');
  if (plain && !key_blank) {
    std::string key = a.key_name;
    if (auto colon = key.find(':'); colon != std::string::npos) key[colon] = ' ';
    text += " by " + key;
  }
  // Pads names of up to 11 characters so that the entries line up, since draw_page measures only
  // the first one. A 10-character name with a 12-character key takes 10 + 4 + 12 + 1 = 27 places;
  // with a blank key it takes 10 + 17, again 27.
  int blanks = 11 - static_cast<int>(name.size()) + (plain && key_blank ? 16 : 0);
  if (blanks > 0) text += std::string(static_cast<std::size_t>(blanks), ' ');
  st.acc_text(i) = text;
  st.acc_proc(i) = screen;
  st.acc_note(i) = a.description;
  st.acc_mode(i) = a.kind;
  st.acc_file(i) = a.data_view;
  // In these two cases the field holds the record number in SCREEN.ADM instead of 0 for a master
  // or 1 for an alternate, so readers of acc_kind must know which list was built.
  const bool numbered = st.activity == 3 || (a.kind == "DB" && st.run_options(9) == 12);
  st.acc_kind(i) = static_cast<std::int16_t>(numbered ? record : (adm_is_master(a) ? 0 : 1));
  st.access_count = static_cast<std::int16_t>(i);
}

}  // namespace

// Returns the number of names printed for activity 2, otherwise the number of entries stored; 0
// also when SCREEN.ADM cannot be opened.
int build_view_list(Host& host) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  FileSlots& files = host.files();
  st.access_count = 0;
  int row = 6;
  int column = 0;
  if (st.activity == 2) {
    draw_frame(host);
    scr.set_colour(9, 0);
    scr.locate(3, 26);
    scr.print("LIST OF EXISTING NAMES");
    scr.set_colour(7, 0);
    scr.locate(st.msg_row - 3, st.win_col + 1);
    scr.print("LEGEND:  AL - ADD/UPDATE/BROWSE,  UP - UPDATE/BROWSE,  BR - BROWSE ONLY");
  }
  int listed = 0;
  if (files.open_random(kAdmSlot, st.adm_path + "SCREEN.ADM", kAdmReclen) != FileError::none) return listed;
  const int limit = std::max<int>(st.cfg_file_limit, 1);
  for (long r = 1;; ++r) {
    if (files.get(kAdmSlot, r) != FileError::none || adm_table_end(files.buffer(kAdmSlot))) break;
    AdmRecord a = tie_adm_record(files.buffer(kAdmSlot));
    set_adm_drives(st, a);
    if (!adm_for_access(a, st.access_name) || !counts(st, a)) continue;
    ++listed;
    if (st.activity == 2) {
      // A full page waits for the user before the frame is redrawn; names run in two columns, at
      // 10 and 50.
      if (row > st.msg_row - 2) {
        scr.locate(st.msg_row, st.win_col);
        pause(host);
        draw_frame(host);
        row = 6;
        column = 0;
      }
      scr.locate(row, column == 0 ? 10 : 50);
      scr.print(listed_name(a));
      if (++column == 2) {
        column = 0;
        ++row;
      }
      continue;
    }
    store_entry(st, a, static_cast<int>(r));
    // Stops at the configured limit or at the upper bound of the entry array, whichever comes
    // first, so store_entry does not write past the array.
    if (st.access_count >= limit || st.access_count >= st.acc_text.upper()) break;
  }
  files.close(kAdmSlot);
  return st.activity == 2 ? listed : st.access_count;
}

namespace {

// Draws one page of the selection menu from entry `top`; returns the row
// and column of the answer.
std::pair<int, int> draw_page(Host& host, int top, bool descriptions_alone) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  if (st.access_count > 10) {
    scr.put(st.msg_row - 1, st.win_col, "PRESS  PgUp/PgDn  KEYS TO SCROLL", Colour{0, 7});
  }
  const bool described = st.run_options(9) != 0 || st.run_options(1) != 0 || st.activity == 3;
  // The widths follow from the texts below. With descriptions, an 11-character entry gives 58: 4
  // for the number and 40 for the note on the left, then 14 for the bracketed name. Without them,
  // a 27-character entry gives 53: 4 + 25 on the left, then 24 for the mode text. A change to one
  // of those texts must be matched here.
  const int text_len = static_cast<int>(st.acc_text(1).size());
  const int inner = described ? text_len + 47 : text_len + 26;
  const int left = described ? 44 : inner - 24;
  const int w = descriptions_alone ? left : inner;

  const std::string title = "*** " + st.title + " ***";
  scr.set_colour(7, 0);
  scr.locate(2, static_cast<int>(std::lround((w - static_cast<int>(title.size()) + 2) / 2.0)) + 12);
  scr.print(title);
  if (st.run_options(9) == 0) {
    const std::string sub = st.activity == 3 ? "REPORT PROCEDURES" : "SELECTION MENU";
    scr.set_colour(9, 0);
    scr.locate(4, static_cast<int>(std::lround((w - static_cast<int>(sub.size()) + 2) / 2.0)) + 16);
    scr.print(sub);
  }
  const Colour left_colour = st.monochrome() ? Colour{7, 0} : Colour{7, 1};
  const Colour right_colour = st.monochrome() ? Colour{7, 0} : Colour{7, 4};
  auto line = [&](int row, const std::string& text) {
    // Resizing both pads and cuts the text to the box width, which also keeps the split at `left`
    // within the string.
    std::string body = text;
    body.resize(static_cast<std::size_t>(w), ' ');
    scr.put(row, 16, "\xB3", left_colour);
    scr.put(row, 17, body.substr(0, static_cast<std::size_t>(std::min(left, w))), left_colour);
    if (w > left) scr.put(row, 17 + left, body.substr(static_cast<std::size_t>(left)), right_colour);
    scr.put(row, 17 + w, "\xB3", w > left ? right_colour : left_colour);
  };
  // A border row of the box: its left part in the left colour, the rest
  // in the right colour.
  auto border = [&](int row, char first, char last) {
    const int shown_left = std::min(left, w);
    scr.put(row, 16, first + std::string(static_cast<std::size_t>(shown_left), '\xC4'), left_colour);
    if (w > left) {
      scr.put(row, 17 + left, std::string(static_cast<std::size_t>(w - left), '\xC4') + last, right_colour);
    } else {
      scr.put(row, 17 + w, std::string(1, last), left_colour);
    }
  };
  border(5, '\xDA', '\xBF');
  int row = 6;
  for (int i = top; i <= st.access_count && i < top + 10; ++i, ++row) {
    std::string number = std::to_string(i);
    if (number.size() < 2) number = " " + number;
    std::string text = number + ". ";
    const std::string shown = st.acc_text(i).size() > 2 ? st.acc_text(i).substr(2) : std::string();
    if (described) {
      text += padded(st.acc_note(i), 40);
      if (!descriptions_alone) text += " ( " + shown + " )";
    } else {
      const std::string& mode = st.acc_mode(i);
      text += shown + (mode == "AL" ? " -- ADD, UPDATE, BROWSE " : mode == "BR" ? " -- BROWSE ONLY" + std::string(9, ' ')
                                                                               : " -- UPDATE, BROWSE" + std::string(6, ' '));
    }
    line(row, text);
  }
  line(row++, " E. END");
  border(row, '\xC0', '\xD9');
  scr.set_colour(7, 0);
  scr.locate(row + 2, st.win_col + 6);
  scr.print("OPTION =>");
  // The column is taken before the underscores are printed, so that the answer is edited on top of
  // them.
  const int answer_col = scr.col();
  scr.print("__");
  return {row + 2, answer_col};
}

const char* menu_topic(const CommonState& st) {
  switch (st.run_options(9)) {
    case 0: return "0.06.1";
    case 11: return "A";
    case 12:
    case 22: return "B";
    case 13:
    case 23: return "C";
    default: return "0.06.1";
  }
}

// Overwrites the row that carried the scrolling hint with the frame's horizontal line.
void end_menu_line(Host& host) {
  CommonState& st = host.state();
  std::string line;
  for (int i = 0; i < st.win_width; ++i) line += st.frm_h;
  host.screen().put(st.msg_row - 1, st.win_col, line, Colour{0, 7});
}

}  // namespace

// Returns 0 for a usable view, 1 when the only entry has no usable screen and 2 when the user ends
// or the list is empty; for a procedure the result is that of read_procedure.
MenuResult selection_menu(Host& host) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  st.proc_step = 1;
  st.proc_step_count = 1;
  if (st.run_options(1) > 0) st.run_options(1) = 1;
  if (st.access_count == 0) {
    show_message(host, "128- CANNOT PROCESS REQUEST WITH CURRENT ACCESS NAME");
    return {2};
  }
  bool descriptions_alone = st.run_options(9) != 0;
  int top = 1;
  for (;;) {
    auto [row, col] = draw_page(host, top, descriptions_alone);
    const int width = st.access_count > 9 ? 2 : 1;
    std::string buffer(static_cast<std::size_t>(width), ' ');
    scr.locate(row, col);
    // The state code is borrowed for the length of the edit and put back at once, before any
    // branch can leave the loop; otherwise 20 would stay behind as the hub's own state code.
    const std::int16_t mode = st.state_code;
    st.state_code = 20;
    const int code = line_edit(host, buffer, col, col + width - 1);
    st.state_code = mode;

    if (code == key_code::kHelp && st.help_available > 0) {
      show_help(host, menu_topic(st));
      continue;
    }
    if (code == key_code::kNotePad) {
      note_pad(host, key_code::kNotePad);
      continue;
    }
    // Paging wraps round. With 25 entries, PgUp from the first page shows 16 to 25, then starts at
    // 6, then at 1; PgDn starts at 1, 11 and 21, and then at 1 again.
    if (code == key_code::kPgUp) {
      if (top == 1) top = std::max(st.access_count - 9, 1);
      else top = top <= 10 ? 1 : top - 10;
      continue;
    }
    if (code == key_code::kPgDn) {
      top += 10;
      if (top > st.access_count) top = 1;
      continue;
    }
    if ((code >= 5 && code <= 7) || buffer.find('E') != std::string::npos) {
      end_menu_line(host);
      return {2};
    }
    if (buffer.find('~') != std::string::npos && st.run_options(9) != 0) {
      descriptions_alone = !descriptions_alone;
      continue;
    }
    // Anything but digits and blanks, or a number outside the list, draws the menu again without a
    // message.
    const int chosen = static_cast<int>(text_value(buffer));
    if (buffer.find_first_not_of(" 0123456789") != std::string::npos || chosen < 1 || chosen > st.access_count)
      continue;

    if (st.data_drive.empty() || st.data_drive[0] == ' ') {
      clear_message_area(host);
      const char last = st.last_drive.empty() ? 'C' : st.last_drive[0];
      char drive = 0;
      // A `continue` inside the key loop would only repeat the drive question; the flag carries
      // the wish to redraw out to the menu loop after help has covered the screen.
      bool redraw = false;
      for (;;) {
        scr.locate(st.msg_row, st.win_col);
        scr.print("ENTER DRIVE (A-" + std::string(1, last) + ") =>");
        KeyAnswer a = get_key(host);
        if (a.key_code >= 5 && a.key_code <= 7) {
          end_menu_line(host);
          return {2};
        }
        if (a.key_code == 8 && st.help_available > 0) {
          show_help(host, "0.06.1");
          redraw = true;
          break;
        }
        if (a.ch >= 'A' && a.ch <= last) {
          drive = static_cast<char>(a.ch);
          break;
        }
      }
      if (redraw) continue;
      // The drive must be in the entry before the screen and data names are built from it below.
      // It stays there, so a redrawn menu works with the changed entry.
      st.acc_proc(chosen)[0] = drive;
      st.acc_file(chosen)[0] = drive;
      if (!st.acc_text(chosen).empty()) st.acc_text(chosen)[0] = drive;
    }
    st.scr_name = name_to_blank(st.acc_proc(chosen)) + ".SCR";
    st.access_index = static_cast<std::int16_t>(chosen);
    st.procedure_no = st.activity == 3 ? static_cast<std::int16_t>(chosen) : st.acc_kind(chosen);
    st.access_mode = st.acc_mode(chosen);
    if (st.activity == 3) return {read_procedure(host)};
    set_data_names(st, name_to_blank(st.acc_file(chosen)));
    // The field and view counts show whether the screen can be used. If not, a list of several
    // entries is offered again, while a single entry returns 1, as there is nothing else to
    // choose.
    count_screen_fields(host);
    if (st.field_count > 0 && st.view_total > 0) return {0};
    if (st.access_count == 1) return {1};
  }
}

}  // namespace zel
