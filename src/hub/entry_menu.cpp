// The data entry and ad hoc report menu, the hand-overs it leads to, and
// the end of data entry.

#include "hub/hub.h"
#include "shared/views/index_update.h"
#include "shared/forms/report_marks.h"
#include "shared/forms/report_settings.h"
#include "shared/state/convert.h"
#include "shared/screen/help_viewer.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

// Everything a new piece of work on the view starts from.
void reset_work(CommonState& st) {
  st.state_code = 0;
  st.return_code = 0;
  clear_report_settings(st);
}

void draw_entry_menu(Host& host) {
  CommonState& st = host.state();
  Screen& scr = host.screen();
  draw_frame(host);
  scr.set_colour(9, 0);
  scr.locate(7, 25);
  scr.print(" DATA ENTRY AND AD_HOC REPORT ");
  const Colour box = st.monochrome() ? Colour{7, 0} : Colour{7, 6};
  std::vector<std::string> lines = {"1. RECORD ENTRY & UPDATE (w/report)"};
  if (st.run_options(10) > 1) lines.push_back("2. MULTI RECORD UPDATE (w/report)  ");
  lines.push_back("3. AD_HOC REPORT                   ");
  lines.push_back("4. DEFINE NEW FILE                 ");
  lines.push_back("5. END                             ");
  int row = 10;
  scr.put(row++, 21, "\xDA" + std::string(35, '\xC4') + "\xBF", box);
  for (const std::string& l : lines) scr.put(row++, 21, "\xB3" + l + "\xB3", box);
  scr.put(row, 21, "\xC0" + std::string(35, '\xC4') + "\xD9", box);
  scr.set_colour(7, 0);
  scr.locate(row + 2, 13);
  scr.print("OPTION =>");
}

}  // namespace

Hub::Step Hub::entry_menu() {
  CommonState& st = *st_;
  view_files().compute_geometry();
  reset_work(st);
  // A procedure step, a single file report and a direct activity choose
  // for the user; a refused choice asks.
  constexpr int kProcedureStep = 9;
  int option = 0;
  if (st.run_options(7) > 0) option = kProcedureStep;
  else if (st.run_options(1) == 1) option = 3;
  else if (st.run_options(9) != 0) option = 1;
  for (;;) {
    if (option == 0) option = ask_menu_option();
    switch (option) {
      case 1:
        if (!open_view_files()) return Step::after_menu;
        st.field_label(st.max_fields + 1).clear();
        st.state_code = 0;
        host_->start(st.pgm_path + "ZELENTRY");
      case 2:
        if (st.access_mode != "BR") {
          st.return_code = 7;
          if (Step s = hand_over_for_reports(); s != Step::menu) return s;
        }
        break;
      case 3:
      case kProcedureStep:
        st.return_code = static_cast<std::int16_t>(option == 3 ? 2 : 9);
        if (Step s = hand_over_for_reports(); s != Step::menu) return s;
        break;
      case 4:
        // The designer of ZELTOOLS takes the user straight to a new view.
        st.state_code = 102;
        st.return_code = 0;
        close_all();
        host_->start(st.pgm_path + "ZELTOOLS");
      case 5:
        st.state_code = 0;
        st.return_code = 0;
        return Step::zeltop;
      case 7:  // F3
        st.return_code = 7;
        st.state_code = 0;
        return Step::zeltop;
      default: break;
    }
    option = 0;
  }
}

// Reads the option of the menu: 1 to 5, or 7 for F3.
int Hub::ask_menu_option() {
  CommonState& st = *st_;
  draw_entry_menu(*host_);
  for (;;) {
    const KeyAnswer a = get_key(*host_);
    if (a.key_code == 8 && st.help_available > 0) {
      help("2.01");
      draw_entry_menu(*host_);
      continue;
    }
    if (a.key_code == key_code::kNotePad) {
      note_pad(*host_, key_code::kNotePad);
      draw_entry_menu(*host_);
      continue;
    }
    if (a.key_code == 7) return 7;
    const int option = a.ch - '0';
    if (option < 1 || option > 5 || (option == 2 && st.run_options(10) < 2)) {
      // The next answer is shown where the refused one was; a key that
      // showed nothing (Enter, an arrow) leaves the cursor where it stands.
      if (a.echoed) host_->screen().locate(host_->screen().row(), host_->screen().col() - 1);
      continue;
    }
    return option;
  }
}

// Reports and multi-record updates go on in ZELASK; a file without records
// has nothing to report (the menu asks again).
Hub::Step Hub::hand_over_for_reports() {
  CommonState& st = *st_;
  if (st.next_id == 1) return Step::menu;
  if (!open_view_files()) return Step::after_menu;
  st.state_code = 0;
  host_->start(st.pgm_path + "ZELASK");
}

Hub::Step Hub::end_data_entry() {
  CommonState& st = *st_;
  FileSlots& files = host_->files();
  if (st.run_options(1) > 0) {
    st.state_code = 0;
    close_all();
    if (interactive()) return Step::open_files_menu;
    st.state_code = 102;
    st.return_code = static_cast<std::int16_t>(last_key_);
    return dispatch();
  }
  // The index group in memory and the control file reach the disk before
  // the record count waits for a key.
  if (st.loaded_group != 0 && st.next_id != 1 && st.group_dirty != 0) view_files().write_back_group();
  if (st.ctl_dirty == 1) view_files().write_control_file();
  files.close(view_slot::kData);
  Screen& scr = host_->screen();
  scr.put(st.title_row, 1, std::string(static_cast<std::size_t>(st.scr_width), ' '), Colour{0, 7});
  clear_message_area(*host_);
  const std::string what = st.screen_kind == 0 ? without_extension(st.dat_name) : std::string("DATA FILE");
  scr.print(what + " CONTAINS " + int_print(st.record_count) + " RECORDS");
  pause(*host_);
  files.close(view_slot::kIndex);
  st.hub_view_open = 0;
  if (st.ctl_dirty == 1) mark_report_views(*host_);
  int indexed = 0;
  for (int f = 1; f <= st.field_count; ++f) indexed += st.field_attr(11, f) > 0 ? 1 : 0;
  files.close(view_slot::kLog);
  if (indexed > 1 && st.ctl_dirty == 1) {
    st.dat_rec.clear();
    st.return_code = static_cast<std::int16_t>(last_key_);
    return after_index_update();
  }
  update_other_indexes(*host_, false);
  return after_data_entry();
}

// Brings the other indexes of the data file up to date from the log, then
// goes on as after data entry.
Hub::Step Hub::after_index_update() {
  update_other_indexes(*host_);
  return after_data_entry();
}

// Interactive work goes back to the view's menu; a direct activity goes on
// as after the menu.
Hub::Step Hub::after_data_entry() {
  CommonState& st = *st_;
  st.state_code = 0;
  if (interactive()) return Step::open_files_menu;
  st.state_code = 102;
  st.return_code = static_cast<std::int16_t>(last_key_);
  close_all();
  return Step::after_menu;
}

}  // namespace zel
