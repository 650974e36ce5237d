// The form choice of ZELORDER: the form name prompt (a name, or S for the
// name list of the view's forms), the drive, the form read into the form
// item table and checked against the view (shared/forms/form_check.h), and the
// start key of a report for the current record's key.

#include <algorithm>

#include "order/order_program.h"
#include "platform/drives.h"
#include "shared/forms/form_check.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/forms/name_list.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

constexpr const char* kFormTopic = "0.06";
// Width of the typed name. The edit field runs from column c to c + 7, and longer names are cut to
// it before they are shown.
constexpr int kNameWidth = 8;

void form_status_line(Host& host) {
  const CommonState& st = host.state();
  std::string line;
  for (int i = 0; i < st.win_width; ++i) line += st.frm_h;
  host.screen().put(st.msg_row - 1, st.win_col, line, Colour{0, 7});
  host.screen().put(st.msg_row - 1, st.win_col, " PRESS  F1  KEY  TO  EXIT ", Colour{0, 7});
}

// Strips the fill from the end alone, so "INV_____" becomes "INV", while an underscore inside the
// name stays and is refused by the name check in step 6. An untouched field of underscores comes
// back empty.
std::string without_fill(const std::string& buffer) {
  std::string s = buffer;
  while (!s.empty() && (s.back() == ' ' || s.back() == '_')) s.pop_back();
  return s;
}

}  // namespace

// F1 leaves to data entry without a record; F2 and F3 to ZELHUB.
void Order::leave_form_choice(int key) {
  // Both ways end in start(), which does not return. The code after a call to this method
  // therefore runs only for other keys.
  CommonState& st = *st_;
  last_key_ = key;
  if (key == key_code::kF1) {
    st.record_shown = 0;
    // The label behind the last field holds the start key of the report. It is emptied so that no
    // start key is carried into data entry.
    st.field_label(st.max_fields + 1).clear();
    st.state_code = 107;
    start("ZELENTRY");
  }
  st.state_code = 110;
  st.return_code = static_cast<std::int16_t>(key);
  start("ZELHUB");
}

void Order::form_choice() {
  CommonState& st = *st_;
  Screen& scr = host_->screen();
  // The slot behind the last field serves as a mailbox between programs: its code goes into
  // return_code below, and its label is the start key that step 9 may fill.
  const int scratch = st.max_fields + 1;
  // 1.
  if (st.record_shown == 1) display_record(*host_);
  else draw_empty_form(*host_, false);
  st.state_code = 0;
  st.return_code = st.field_attr(attr::kCode, scratch);
  auto help = [&] {
    if (st.help_available <= 0) return;
    show_help(*host_, kFormTopic);
    if (st.record_shown == 1) display_record(*host_);
    else draw_empty_form(*host_, false);
  };
  // Each refusal, help call or note goes back to the name prompt. The loop is left by break once
  // the form is read, or through a hand-over that does not return.
  for (;;) {
    // 2. The name.
    form_status_line(*host_);
    clear_message_area(*host_);
    scr.locate(st.msg_row, st.win_col);
    scr.set_colour(15, 0);
    scr.print("ENTER FORM NAME=>");
    const int c = scr.col();
    // The full name carries two characters of drive and four of extension, hence the 6.
    // "C:INVOICE.FRM" has 13 characters, so 7 are taken from offset 2, and "INVOICE" is shown as
    // "INVOICE_". A name of 6 characters or fewer shows an empty field.
    std::string shown = st.frm_name.size() > 6 ? st.frm_name.substr(2, st.frm_name.size() - 6) : std::string();
    shown = shown.substr(0, kNameWidth);
    shown.resize(kNameWidth, '_');
    std::string buffer = shown;
    scr.print(buffer);
    scr.locate(st.msg_row, c + 15);
    scr.print(" ( S - FORM NAME SELECTION )");
    scr.locate(st.msg_row, c);
    EditOptions names;
    names.names_only = true;
    const int key = line_edit(*host_, buffer, c, c + kNameWidth - 1, names);
    scr.set_colour(7, 0);
    // 3.
    if (key >= key_code::kF1 && key <= key_code::kF3) leave_form_choice(key);
    if (key == key_code::kHelp) {
      help();
      continue;
    }
    if (key == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      continue;
    }
    std::string form_try;
    // An unchanged field with a form at hand reuses the full name, drive included, and so skips
    // the name list and the drive prompt.
    if (st.form_field_count > -1 && buffer == shown && st.frm_name.size() > 6) {
      // 4. The same form again, read anew.
      form_try = st.frm_name;
    } else {
      std::string name = without_fill(buffer);
      // 5. The name list.
      if (name == "S") {
        const NamePick pick = pick_name(*host_, NameKind::kForm, c);
        if (pick.key_code >= key_code::kF1 && pick.key_code <= key_code::kF3) leave_form_choice(pick.key_code);
        if (pick.key_code == key_code::kHelp) {
          help();
          continue;
        }
        if (pick.no_names || pick.name.empty()) continue;
        name = pick.name;
      }
      // 6. The drive.
      char drive = 0;
      // Zero means that no drive is known yet. A data drive that is set fills it here, and the
      // prompt loop is then not entered.
      if (!st.data_drive.empty() && st.data_drive[0] != ' ') drive = st.data_drive[0];
      const char last = st.last_drive.empty() ? 'C' : st.last_drive[0];
      bool asked_help = false;
      while (drive == 0 && !asked_help) {
        scr.locate(st.msg_row, st.win_col + 30);
        scr.set_colour(15, 0);
        scr.print(std::string("ENTER DRIVE (A-") + last + ")=>");
        scr.set_colour(7, 0);
        const KeyAnswer a = get_key(*host_);
        if (a.key_code >= key_code::kF1 && a.key_code <= key_code::kF3) leave_form_choice(a.key_code);
        // With no help available the flag stays false and the drive is simply asked again.
        // Otherwise the loop ends and the user returns to the name prompt after the help.
        if (a.key_code == 8) asked_help = st.help_available > 0;
        else if (a.ch >= 'A' && a.ch <= last) drive = static_cast<char>(a.ch);
      }
      if (asked_help) {
        help();
        continue;
      }
      // Checked after the drive, so a bad name such as "AB_C" or "INV.X" sends the user back to
      // type the name again, and the drive too where it is asked for.
      if (name.empty() || name.find('.') != std::string::npos || name.find_first_of(" _") != std::string::npos) continue;
      form_try = std::string(1, drive) + ":" + name + ".FRM";
      if (!valid_file_name(form_try)) continue;
    }
    // 7 and 8. Read and checked.
    const FormOutcome out = read_form(*host_, form_try, false);
    if (out == FormOutcome::kAgain) continue;
    if (out == FormOutcome::kRefused) {
      st.state_code = 107;
      st.field_label(scratch).clear();
      start("ZELENTRY");
    }
    break;
  }
  // 9. The form is printed from the current record's key unless a start key stands.
  st.run_mode = 0;
  Text& key = st.field_label(scratch);
  // The start key is the shown part of the key value. The clamp keeps the length within the value:
  // with 8 characters stored, a shown length of 5 takes 5, one of 20 takes all 8, and a negative
  // one takes none.
  if (st.return_code == 0 && key.empty() && st.field_value.contains(st.key_field)) {
    const Text& v = st.field_value(st.key_field);
    key = v.substr(0, static_cast<std::size_t>(std::clamp<int>(st.key_shown_len, 0, static_cast<int>(v.size()))));
  }
}

}  // namespace zel
