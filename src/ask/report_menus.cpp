// Report mode: ZELASK called for output. Its start (or a step of a running
// report procedure), the output menu, the options menu of report mode and
// the report type menu.

#include "ask/ask_program.h"
#include "ask/form_read.h"
#include "ask/selection_table.h"
#include "ask/sub_dialogs.h"
#include "shared/screen/line_editor.h"
#include "shared/screen/view_display.h"

namespace zel {

// With run_options(7) set, a procedure step runs and hands over without a menu; otherwise the form
// is drawn and the menus begin. The slot after the last possible field, max_fields + 1, is a
// scratch field for report-wide values such as the output kind and the report type.
Ask::Next Ask::report_start() {
  CommonState& st = *st_;
  const int scratch = st.max_fields + 1;
  st.out_kind = st.field_attr(attr::kStmtKind, scratch);
  // A utility prints every field at its full length.
  if (st.out_kind > 0)
    for (int f = 1; f <= st.field_count; ++f) st.field_width(f) = st.field_attr(attr::kLength, f);
  st.run_mode = 0;
  if (st.run_options(7) > 0) {
    procedure_step();
    close_field_selection();
    hand_over(0);
  }
  draw_ask_form(*host_);
  st.form_field_count = 0;
  first_shown_ = 1;
  last_shown_ = st.field_count;
  st.width_factor = 1.0F;
  show_field_numbers();
  status_line();
  // Makes output_menu pass straight on to report_options, so the options come up before the output
  // choice, unless return_code is 7.
  st.options_shown = 1;
  if (st.fields_selected > 0) highlight_selected();
  return {Go::kOutputMenu};
}

// One step of a running report procedure: its table and form, then output
// as a screen list (or wide print with option "W").
void Ask::procedure_step() {
  CommonState& st = *st_;
  const int scratch = st.max_fields + 1;
  const int step = st.proc_step;
  st.run_mode = 1;
  st.report_type = st.field_attr(attr::kCopy, scratch);
  std::string& flags = st.proc_flags(step);
  st.width_factor = flags.find('W') != std::string::npos ? 1.65F : 1.0F;
  const std::string& table = st.proc_table(step);
  // An empty or blank name gives npos, which also passes the >= 3 test, so one comparison covers
  // both a missing name and one that starts with three blanks.
  if (table.find_first_not_of(' ') >= 3) {
    // No table: the step outputs the current selection and cannot need a form.
    const auto form = flags.find('F');
    // `flags` refers to the stored flags of the step, so the blank also removes the form request
    // for whoever reads them later.
    if (form != std::string::npos) flags[form] = ' ';
    return;
  }
  load_table_quietly(*host_, table.substr(0, table.find(' ')));
  // Read again because a selection table brings its own report type, which apply_selection stores
  // in the scratch field.
  st.report_type = st.field_attr(attr::kCopy, scratch);
  const bool form_read = read_form_quietly(*host_);
  // A form that cannot be read stops the step only if flag F asks for one: the error is noted,
  // proc_step moves on (2 becomes 3) and ZELHUB is started. Without F the step returns to
  // report_start, which hands over for output.
  if (!form_read && flags.find('F') != std::string::npos) {
    st.proc_error(step) = 1;
    st.proc_step = static_cast<std::int16_t>(step + 1);
    st.state_code = static_cast<std::int16_t>(start_code_);
    start("ZELHUB");
  }
}

Ask::Next Ask::output_menu() {
  CommonState& st = *st_;
  // Refreshed on each entry, so that a choice made in report_type_menu shows when control comes
  // back here.
  st.report_type = st.field_attr(attr::kCopy, st.max_fields + 1);
  if (st.return_code == 7) return {Go::kMultiMenu};
  if (st.options_shown == 1) return {Go::kReportOptions};
  const bool utility = st.out_kind > 0;
  const int fifth = utility ? (st.out_kind == 5 ? 67 : 20) : 21;
  // With multi_flag set, item 78 replaces 76 at the end of the menu, and case 7 tests `last` to
  // leave with F2 instead of F3.
  const int last = !utility && st.multi_flag == 1 ? 78 : 76;
  const std::initializer_list<int> items = {74, 77, 42, 50, fifth, 34, last};
  if (!any_enabled(items)) return {Go::kLeave, key_code::kF3};
  // The status line names the report type.
  auto show_type = [this] {
    status_line();
    const int type = st_->report_type;
    // The names of report types 1 to 3 are text items 47 to 49, so type 2 shows item 48. It is put
    // on after status_line has drawn, and menu repeats both after each showing.
    if (type >= 1 && type <= 3)
      host_->screen().put(st_->msg_row - 1, st_->win_col, " " + st_->text_table(2, type + 46) + " ", Colour{0, 7});
  };
  const Answer a = menu(items, 0, utility ? "7.03" : "2.08", show_type);
  if (a.key == key_code::kF1) {
    status_line();
    return {Go::kOutputMenu};
  }
  if (a.key == key_code::kF2 || a.key == key_code::kF3) return {Go::kLeave, a.key};
  switch (a.position) {
    case 1:
      st.run_mode = 1;
      close_field_selection();
      // No break follows: the case relies on hand_over not coming back, or run_mode would change
      // from 1 to 2 below. The other cases that end in hand_over or start rely on the same.
      hand_over(a.key);
    case 2:
    case 3:
      st.run_mode = 2;
      st.width_factor = a.position == 3 ? 1.65F : 1.0F;
      close_field_selection();
      hand_over(a.key);
    case 4:
      report_type_menu();
      return {Go::kOutputMenu};
    case 5:
      if (utility) {
        st.run_options(2) = 0;
        st.state_code = 103;
        host_->files().close_all();
        start("ZELPACK");
      } else {
        st.run_mode = -1;
        const int key = form_name_prompt(*host_, hooks());
        if (key == key_code::kF1) return {Go::kOutputMenu};
        if (key == key_code::kF2 || key == key_code::kF3) return {Go::kLeave, key};
        close_field_selection();
        hand_over(key);
      }
    case 6:
      return {Go::kReportOptions};
    case 7:
      return {Go::kLeave, last == 78 ? key_code::kF2 : key_code::kF3};
    default:
      return {Go::kOutputMenu};
  }
}

Ask::Next Ask::report_options() {
  CommonState& st = *st_;
  // Stays 1 until item 12 or F2 clears it, so F1, which returns kOutputMenu, leads through
  // output_menu back to this menu.
  st.options_shown = 1;
  status_line();
  const int last = st.multi_flag == 1 ? 78 : 76;
  Answer a = menu({35, 33, 26, 43, 12, 28, 37, 17, 75, 11, 51, 30, last}, 1, "2.03");
  if (a.key == key_code::kF1) {
    status_line();
    return {Go::kOutputMenu};
  }
  if (a.key == key_code::kF2) a.position = 12;
  else if (a.key == key_code::kF3) return {Go::kLeave, a.key};
  if (a.position > 0) repaint_title_bar();
  switch (a.position) {
    case 1:
      return {Go::kSortOption};
    case 2:
      return {Go::kQueryPrompt};
    case 3:
      layout_menu();
      return {Go::kReportOptions};
    case 4:
      totals_menu();
      return {Go::kReportOptions};
    case 5:
      cancel_menu();
      return {Go::kReportOptions};
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      return shared_option(a.position, Go::kReportOptions);
    case 11: {
      const int key = show_selections(*host_, [this] { status_line(); });
      redraw_view();
      return after_dialog(key, Go::kReportOptions);
    }
    case 12:
      st.options_shown = 0;
      return {Go::kOutputMenu};
    case 13:
      return {Go::kLeave, st.multi_flag == 1 ? key_code::kF2 : key_code::kF3};
    default:
      // Without a menu position the typed text is taken as a field choice, and the menu comes up
      // again.
      select_field(a.typed);
      return {Go::kReportOptions};
  }
}

// Sets the report type (detail lines with group totals, detail lines only,
// or summary only) in the scratch field.
void Ask::report_type_menu() {
  CommonState& st = *st_;
  status_title(50);
  // The help callback replaces menu's own redraw_view, because this menu's title has to be put
  // back as well.
  const Answer a = menu({47, 48, 49, 78}, 0, "2.08.2", {}, [this] {
    redraw_view();
    status_title(50);
  });
  if (a.key >= key_code::kF1 && a.key <= key_code::kF3) return;
  if (a.position >= 1 && a.position <= 3) st.field_attr(attr::kCopy, st.max_fields + 1) = static_cast<std::int16_t>(a.position);
}

}  // namespace zel
