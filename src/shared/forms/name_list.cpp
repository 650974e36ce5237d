/*
 * Asks for a name on the message row and lets the user step through the registry's names one at a
 * time. The list walks the records themselves: r is the current one, direction tells which way to
 * skip those of another kind, view or access name, and the end of the entries leads back to the
 * first. Some function keys leave the list with a code for the caller to act on. Every return from
 * the list first restores the status line and the colour.
 */
#include "shared/forms/name_list.h"

#include "shared/forms/form_registry.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

// The status line of the list: the frame line with the hint at win_col.
void list_status(Host& host) {
  CommonState& st = host.state();
  const Colour reverse{0, 7};
  // The frame line spans the window width, so the hint has to be written after it.
  host.screen().put(st.msg_row - 1, st.win_col, frame_line(st, st.win_width), reverse);
  const std::string hint = std::string(" USE ARROWS (") + '\x17' + ") TO SCROLL NAMES,       PRESS " + '\x11' +
                           '\xc4' + '\xd9' + " KEY TO SELECT NAME";
  host.screen().put(st.msg_row - 1, st.win_col, hint, reverse);
}

}  // namespace

NamePick pick_name(Host& host, NameKind kind, int column) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  NamePick pick;
  FormRegistry reg;
  const bool readable = read_form_registry(host, reg);
  // Blank the rest of the prompt row: the hint "( S - ... SELECTION )" goes.
  const int blank_from = column + 10;
  const int row_end = st.win_col + st.win_width - 1;
  if (row_end >= blank_from)
    scr.put(st.msg_row, blank_from, std::string(static_cast<std::size_t>(row_end - blank_from + 1), ' '),
            Colour{7, 0});
  list_status(host);
  auto finish = [&] {
    scr.put(st.msg_row - 1, st.win_col, frame_line(st, st.win_width), Colour{0, 7});
    scr.set_colour(7, 0);
  };
  // Returns without setting no_names, which is set only when a registry that was read holds no
  // matching name.
  if (!readable) {
    finish();
    return pick;
  }
  const std::string_view want = kind == NameKind::kTable ? kTableKind : kFormKind;
  const std::string view = registry_name(st.scr_name);
  auto record = [&](int r) -> std::string_view {
    if (r < 1 || r > reg.entries) return {};  // the end marker, or past the file's end
    return reg.records[static_cast<std::size_t>(r - 1)];
  };
  int r = 1;
  int direction = 0;  // 0 none, 1 down, 2 up
  bool seen = false;
  for (;;) {
    const std::string_view rec = record(r);
    if (registry_end(rec)) {
      // The walk goes back to record 1 only after a match has been seen; without this test a
      // registry with no match would be searched for ever.
      if (!seen || r == 1) {
        pick.no_names = true;
        break;
      }
      r = 1;
      direction = 0;
      continue;
    }
    if (!registry_matches(rec, want, view, st.access_name)) {
      // With matches at records 2 and 3, Up from 2 reaches 1, which does not match; direction is
      // then cleared and the walk comes down to 2 again.
      if (direction == 2) {
        if (r > 1) --r;
        else direction = 0;
      } else {
        ++r;
      }
      continue;
    }
    seen = true;
    std::string shown(rec.substr(12, 8));
    scr.put(st.msg_row, column, shown, prompt_colour(st));
    bool step = false;
    while (!step) {
      scr.locate(st.msg_row, column);
      scr.show_cursor(true);
      const Key key = host.keyboard().wait(scr);
      scr.show_cursor(false);
      if (!key.extended) {
        if (key.ch == kEnter) {
          pick.name = registry_short_name(rec);
          finish();
          return pick;
        }
        continue;  // an ordinary character is ignored
      }
      // Scan codes 59 to 61 give 5 to 7, which are returned as they are; 62 gives 8, the help key,
      // which is returned as 11.
      const int code = key.scan - 54;
      if (code == 8 && st.help_available > 0) {
        pick.key_code = 11;
        finish();
        return pick;
      }
      if (code >= 5 && code <= 7) {
        pick.key_code = code;
        finish();
        return pick;
      }
      if (key.scan == scan::Down) {
        ++r;
        direction = 1;
        step = true;
      } else if (key.scan == scan::Up) {
        if (r > 1) {
          --r;
          direction = 2;
          step = true;
        } else {
          direction = 0;
        }
      }
    }
  }
  finish();
  return pick;
}

NameAnswer ask_name(Host& host, std::string_view label, std::string shown, std::string_view what) {
  constexpr int kWidth = 8;
  CommonState& st = host.state();
  Screen& scr = host.screen();
  clear_message_area(host);
  scr.set_colour(prompt_colour(st).fg, prompt_colour(st).bg);
  scr.locate(st.msg_row, st.win_col);
  scr.print(std::string(label));
  NameAnswer answer;
  answer.column = scr.col();
  shown = shown.substr(0, kWidth);
  // CUST becomes CUST____. The filled text is kept in shown, because the test for an unchanged
  // answer compares the edited buffer with it.
  shown.resize(kWidth, '_');
  answer.buffer = shown;
  scr.print(answer.buffer);
  scr.locate(st.msg_row, answer.column + 15);
  scr.print(" ( S - " + std::string(what) + " NAME SELECTION )");
  scr.locate(st.msg_row, answer.column);
  const std::int16_t mode = st.state_code;
  // line_edit runs with state_code 20, so the saved value must be put back whichever key ended the
  // editing.
  st.state_code = 20;
  EditOptions names;
  names.names_only = true;
  answer.key = line_edit(host, answer.buffer, answer.column, answer.column + kWidth - 1, names);
  st.state_code = mode;
  scr.set_colour(7, 0);
  answer.unchanged = answer.buffer == shown;
  return answer;
}

}  // namespace zel
