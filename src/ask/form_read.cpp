// The form choice of ZELASK's output menu: the form name prompt, the name
// list of the view's forms and the drive, then the form read and checked
// (shared/forms/form_check.h).

#include "ask/form_read.h"

#include "shared/forms/form_check.h"
#include "platform/drives.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/forms/name_list.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr const char* kFormTopic = "0.06";

// The frame line fills the whole width first, so nothing of a longer earlier text stays beside the
// shorter prompt.
void prompt_status(Host& host) {
  CommonState& st = host.state();
  host.screen().put(st.msg_row - 1, st.win_col, frame_line(st, st.win_width), Colour{0, 7});
  host.screen().put(st.msg_row - 1, st.win_col, " PRESS  F1  KEY  TO  EXIT ", Colour{0, 7});
}

}  // namespace

// Loops until a form is accepted or refused or F1 to F3 is pressed; every return goes through
// done, which gives the status row back to the menu.
int form_name_prompt(Host& host, const DialogHooks& hooks) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  // Both hooks may be left empty, and calling an empty std::function throws, hence the tests here
  // and in done.
  auto help = [&] {
    show_help(host, kFormTopic);
    if (hooks.redraw_screen) hooks.redraw_screen();
  };
  auto done = [&](int key) {
    if (hooks.draw_status_line) hooks.draw_status_line();
    return key;
  };
  for (;;) {
    prompt_status(host);
    // Takes off the two characters of the drive and the four of the extension: "C:SALES.FRM" has
    // 11 characters, so 5 are kept from position 2, "SALES".
    const std::string stored = st.frm_name.size() > 6 ? st.frm_name.substr(2, st.frm_name.size() - 6) : std::string();
    const NameAnswer answer = ask_name(host, "ENTER FORM NAME=>", stored, "FORM");
    const int key = answer.key;
    const int c = answer.column;
    prompt_status(host);
    if (key >= key_code::kF1 && key <= key_code::kF3) return done(key);
    if (key == key_code::kHelp) {
      if (st.help_available > 0) help();
      continue;
    }
    if (key == key_code::kNotePad) {
      note_pad(host, key_code::kNotePad);
      continue;
    }
    std::string form_try;
    // With a form already read, an unchanged answer takes the stored name whole, drive included,
    // and skips the drive prompt.
    if (st.form_field_count > -1 && answer.unchanged && !st.frm_name.empty()) {
      form_try = st.frm_name;
    } else {
      std::string name = input_text(answer.buffer);
      if (name == "S") {
        const NamePick pick = pick_name(host, NameKind::kForm, c);
        if (pick.key_code >= key_code::kF1 && pick.key_code <= key_code::kF3) return done(pick.key_code);
        if (pick.key_code == key_code::kHelp) {
          help();
          continue;
        }
        if (pick.no_names || pick.name.empty()) continue;
        name = pick.name;
      }
      // Zero means that no drive is chosen yet; a data drive that is set skips the prompt.
      char drive = 0;
      if (!st.data_drive.empty() && st.data_drive[0] != ' ') drive = st.data_drive[0];
      const char last = st.last_drive.empty() ? 'C' : st.last_drive[0];
      while (drive == 0) {
        scr.locate(st.msg_row, st.win_col + 30);
        scr.print(std::string("ENTER DRIVE (A-") + last + ")=>");
        const KeyAnswer a = get_key(host);
        if (a.key_code >= key_code::kF1 && a.key_code <= key_code::kF3) return done(a.key_code);
        // Leaving the loop with drive still 0 is the signal for help below, after which the name
        // is asked again.
        if (a.key_code == 8) {
          if (st.help_available > 0) break;
          continue;
        }
        if (a.key_code == key_code::kNotePad) continue;
        if (a.ch >= 'A' && a.ch <= last) drive = static_cast<char>(a.ch);
      }
      if (drive == 0) {
        help();
        continue;
      }
      // The extension is added below, so a name with its own dot is turned down, and the prompt
      // simply starts over.
      if (name.find('.') != std::string::npos || name.empty() || name.find_first_of(" _") != std::string::npos)
        continue;
      form_try = std::string(1, drive) + ":" + name + ".FRM";
      if (!valid_file_name(form_try)) continue;
    }
    switch (read_form(host, form_try, false)) {
      case FormOutcome::kAccepted:
        return done(key_code::kEnter);
      case FormOutcome::kRefused:
        return done(key_code::kF1);
      // Leaves only the switch, so the outer loop asks for a name again.
      case FormOutcome::kAgain:
        break;
    }
  }
}

bool read_form_quietly(Host& host) {
  const std::string name = host.state().frm_name;
  // A name needs at least one character after drive and colon; otherwise the count of -1 records
  // that no form is loaded, which the prompt tests.
  if (name.size() < 3 || !valid_file_name(name)) {
    host.state().form_field_count = -1;
    return false;
  }
  return read_form(host, name, true) == FormOutcome::kAccepted;
}

}  // namespace zel
