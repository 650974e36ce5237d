/*
 * Puts questions in the message area and repeats them until they are answered or cancelled.
 * ask_text runs the line editor over an input area, ask_yes_no waits for one key, and
 * ask_view_drive builds on ask_text. Help and the note pad are handled inside the loops, where the
 * caller's redraw restores the screen before the question returns. Callers must test for a cancel
 * before they use an answer.
 */
#include "outside/tools/tool_prompts.h"

#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/state/screen_frame.h"

namespace zel {

// The text is filled in on a cancel too, so it says nothing about whether the user left.
bool ToolAnswer::cancelled() const { return key == key_code::kF1 || key == key_code::kF2 || key == key_code::kF3; }

void tool_help(Host& host, std::string_view topic, const Redraw& redraw) {
  if (host.state().help_available > 0) show_help(host, topic);
  // Runs even when no help was shown; an empty function is skipped, since calling one would throw.
  if (redraw) redraw(host);
}

ToolAnswer ask_text(Host& host, std::string_view prompt, int width, std::string_view initial,
                    std::string_view topic, const Redraw& redraw) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  for (;;) {
    clear_message_area(host);
    scr.set_colour(15, 0);
    scr.locate(st.msg_row, st.win_col + 1);
    scr.print(prompt);
    int row = st.msg_row, first = scr.col();
    // Compares the last cell of the input area with the window's last column. With win_col 2 and
    // win_width 78 that column is 79: eight cells from 73 would end at 80 and move to the next
    // row.
    if (first + width - 1 > st.win_col + st.win_width - 1) {
      row = st.msg_row + 1;
      first = st.win_col;
      width = std::min(width, static_cast<int>(st.win_width));
    }
    // Made exactly as wide as the columns given to the editor. It is rebuilt from the initial text
    // each time round, so what was typed before F4 is not kept.
    std::string buffer(initial.substr(0, static_cast<std::size_t>(width)));
    buffer.resize(static_cast<std::size_t>(width), '_');
    for (char& c : buffer)
      if (c == ' ') c = '_';
    scr.put(row, first, buffer, Colour{15, 0});
    scr.locate(row, first);
    // The calling program's state code is put back straight after the edit, before any key is
    // acted on.
    const int saved = st.state_code;
    st.state_code = 0;  // the editor's normal mode
    const int key = line_edit(host, buffer, first, first + width - 1);
    st.state_code = static_cast<std::int16_t>(saved);
    scr.set_colour(7, 0);
    if (key == key_code::kHelp) {
      tool_help(host, topic, redraw);
      continue;
    }
    if (key == key_code::kNotePad) {
      note_pad(host, key_code::kNotePad);
      if (redraw) redraw(host);
      continue;
    }
    ToolAnswer a;
    a.key = key;
    // An area of only blanks and "_" gives an empty answer.
    const std::size_t used = buffer.find_last_not_of("_ ");
    a.text = used == std::string::npos ? std::string() : buffer.substr(0, used + 1);
    return a;
  }
}

char ask_yes_no(Host& host, std::string_view prompt, char preset, std::string_view topic, const Redraw& redraw) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  for (;;) {
    clear_message_area(host);
    scr.set_colour(15, 0);
    scr.locate(st.msg_row, st.win_col + 1);
    scr.print(std::string(prompt) + " (Y/N) =>");
    const int col = scr.col();
    // Without a preset (0) the cell shows "_" and Enter merely repeats the question.
    scr.put(st.msg_row, col, std::string(1, preset ? preset : '_'), Colour{15, 0});
    scr.locate(st.msg_row, col);
    const KeyAnswer a = get_key(host);
    scr.set_colour(7, 0);
    if (a.key_code >= key_code::kF1 && a.key_code <= key_code::kF3) return 0;
    if (a.key_code == 8) {  // F4 as the one-key answer gives it
      tool_help(host, topic, redraw);
      continue;
    }
    if (a.key_code == key_code::kNotePad) {
      note_pad(host, key_code::kNotePad);
      if (redraw) redraw(host);
      continue;
    }
    if (a.ch == 'Y' || a.ch == 'N') return static_cast<char>(a.ch);
    if (a.ch == kEnter && preset) return preset;
  }
}

char ask_view_drive(Host& host, std::string_view topic, const Redraw& redraw) {
  const CommonState& st = host.state();
  // With a data drive set there is no question.
  if (!st.data_drive.empty() && st.data_drive[0] != ' ') return st.data_drive[0];
  // With no last drive known, only A is accepted.
  const char last = st.last_drive.empty() ? 'A' : st.last_drive[0];
  for (;;) {
    const ToolAnswer a = ask_text(host, "DRIVE OF THE VIEW (A-" + std::string(1, last) + ") =>", 1, "", topic, redraw);
    if (a.cancelled()) return 0;
    if (a.text.size() == 1 && a.text[0] >= 'A' && a.text[0] <= last) return a.text[0];
    show_message(host, "207-TYPE A DRIVE LETTER FROM A TO " + std::string(1, last));
  }
}

}  // namespace zel
