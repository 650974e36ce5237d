/*
 * Asks on the message rows for a view name of up to eight characters or one of the shortcuts L, S
 * and %, and settles the drive that goes with a name. view_name_prompt redraws everything on each
 * turn of its loop, so refused input leads back to a fresh prompt. A shortcut sets st.activity and
 * returns before a drive is looked for. A name takes the remembered drive, else the data drive,
 * else the answer of ask_drive; set_view_names comes last, once both parts are known.
 */
#include "hub/view_prompt.h"

#include <string>

#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

// The drive question "ENTER DRIVE (A-x) =>"; the key code, or 1 with the
// letter in `drive`.
int ask_drive(Host& host, char& drive) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  // Without a last_drive the range ends at C. The same letter bounds the answer below, and a
  // character outside the range repeats the question.
  const char last = st.last_drive.empty() ? 'C' : st.last_drive[0];
  for (;;) {
    scr.locate(st.msg_row, 44);
    scr.print("ENTER DRIVE (A-" + std::string(1, last) + ") =>");
    KeyAnswer a = get_key(host);
    if (a.key_code >= 5 && a.key_code <= 7) return a.key_code;
    if (a.key_code == 8) return key_code::kHelp;  // F4 in the one-key answer
    if (a.key_code == key_code::kNotePad) continue;
    if (a.ch >= 'A' && a.ch <= last) {
      drive = static_cast<char>(a.ch);
      return 1;
    }
  }
}

}  // namespace

ViewPromptResult view_name_prompt(Host& host, std::string_view kind, bool remembered_drive_allowed) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  for (;;) {
    st.activity = 0;
    clear_message_area(host);
    scr.set_colour(7, st.monochrome() ? 0 : 1);
    scr.locate(st.msg_row, st.win_col + 8);
    scr.print("ENTER " + std::string(kind) + " NAME =>");
    // Read before the hints move the cursor: the input area starts where the prompt text, whose
    // length varies with kind, ended.
    const int first = scr.col();
    scr.set_colour(7, 0);
    scr.locate(st.msg_row, 44);
    scr.print("( L - LIST OF EXISTING NAMES )");
    scr.locate(st.msg_row + 1, 44);
    scr.print("( S - FILE SELECTION MENU    )");
    scr.locate(st.msg_row + 2, 44);
    const bool procedures = st.run_options(1) > 0 && st.run_options(10) >= 4;
    scr.print(procedures ? "( % - REPORT PROCEDURE       )" : " ");

    std::string prefill = !st.saved_scr_name.empty() ? st.saved_scr_name : st.dat_name;
    const char remembered = prefill.empty() ? ' ' : prefill[0];
    std::string shown = prefill.empty() ? std::string() : bare_name(prefill);
    std::string buffer = shown;
    // Pads or cuts to the eight edited columns, so CUST becomes CUST____; prefilled keeps that
    // form for the drive choice below.
    buffer.resize(8, '_');
    const std::string prefilled = buffer;
    scr.set_colour(15, 0);
    scr.locate(st.msg_row, first);
    scr.print(buffer);
    scr.locate(st.msg_row, first);
    const int code = line_edit(host, buffer, first, first + 7);
    scr.set_colour(7, 0);

    if (code == key_code::kHelp && st.help_available > 0) return {code, false};
    if (code >= 5 && code <= 7) return {code, true};
    if (code == key_code::kNotePad) continue;

    // L_______ is the shortcut, while LIST____ goes on as a name.
    auto alone = [&](char c) {
      if (buffer[0] != c) return false;
      return buffer.find_first_not_of(" _", 1) == std::string::npos;
    };
    if (alone('L')) {
      st.activity = 2;
      return {code, false};
    }
    if (buffer[0] == '%' && procedures) {
      st.activity = 3;
      return {code, false};
    }
    if (alone('S')) {
      st.activity = 1;
      return {code, false};
    }
    const auto last = buffer.find_last_not_of(" _");
    if (last == std::string::npos) continue;
    const std::string name = prepare_for_storage(st, buffer.substr(0, last + 1));
    if (name.find('.') != std::string::npos) continue;

    // The hints must go first, since the drive question starts at the same column 44.
    for (int r = st.msg_row; r <= st.msg_row + 2; ++r)
      scr.put(r, 44, std::string(static_cast<std::size_t>(std::max(st.win_width - 44, 0)), ' '), scr.colour());

    char drive = ' ';
    // The remembered letter belongs to the prefilled name, so an edited name does not inherit it.
    if (buffer == prefilled && remembered_drive_allowed && remembered != ' ') {
      drive = remembered;
    } else if (!st.data_drive.empty() && st.data_drive[0] != ' ' && st.data_drive[0] >= 'A' &&
               (st.last_drive.empty() || st.data_drive[0] <= st.last_drive[0])) {
      drive = st.data_drive[0];
    } else {
      const int asked = ask_drive(host, drive);
      if (asked >= 5 && asked <= 7) return {asked, true};
      if (asked == key_code::kHelp) {
        if (st.help_available > 0) return {asked, false};
        continue;
      }
    }
    set_view_names(st, drive, name);
    return {code, false};
  }
}

}  // namespace zel
