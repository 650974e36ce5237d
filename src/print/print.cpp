// ZELPRINT: the start and end of every copy of a report, and the hand-over
// when the report is done.

#include "print/print.h"

#include <cmath>

#include "print/print_keys.h"
#include "print/print_program.h"
#include "shared/state/convert.h"
#include "shared/views/record_source.h"
#include "shared/screen/line_editor.h"
#include "shared/state/program_start.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {

void register_print(Host& host) {
  host.add_program("ZELPRINT", [] { return std::make_unique<Print>(); });
}

void Print::run(Host& host) {
  host_ = &host;
  st_ = &host.state();
  const ProgramStart ps = start_program(*st_);
  start_code_ = ps.start_code;
  dest_ = st_->run_mode;
  files_ = std::make_unique<ViewFiles>(host);
  channel_ = std::make_unique<PrintChannel>(host);
  viewer_ = std::make_unique<ScreenViewer>(host);
  // A started report makes at least one copy; a fresh start only those asked for.
  if (!ps.fresh) {
    run_copy();
    ++copies_done_;
  }
  while (copies_done_ < st_->copies && last_key_ != print_key::kF2 && last_key_ != print_key::kF3) {
    run_copy();
    ++copies_done_;
  }
  hand_over();
}

bool Print::stop(int key) {
  last_key_ = key;
  stopped_ = true;
  return false;
}

bool Print::start_records(RecordSource& source) {
  CommonState& st = *st_;
  if (st.return_code == 0) {
    // The records of the start key are found from the start of the index,
    // wherever data entry's position counter stands.
    st.key_op = 1;
    st.key_value = start_key_;
    if (st.sort_key_len <= 0) st.browse_pos = 1;
  }
  if (st.sort_key_len > 0 && !source.open_sorted()) return stop(print_key::kF2);
  return true;
}

void Print::show_numbered(const std::string& text) { show_message(*host_, text); }

std::string Print::printer_unavailable() const {
  return "51-PRINTER " + std::to_string(st_->printer_no) + " IS NOT AVAILABLE";
}

void Print::switch_to_screen() {
  if (channel_->is_open()) channel_->close();
  dest_ = 1;
  st_->run_mode = 1;
  st_->copies = 0;
  viewer_->open();
  screen_row_ = 1;
}

bool Print::open_view_files() {
  CommonState& st = *st_;
  if (!files_->field_data_buffer() && files_->open_data() != FileError::none) {
    show_cannot_read(*host_, st.dat_name);
    return false;
  }
  // The index too: the scan of an unsorted list reads it, and data entry
  // finds its view's files open when the report hands back.
  if (!files_->field_index_buffer() && files_->open_index() != FileError::none) {
    show_cannot_read(*host_, st.ind_name);
    return false;
  }
  return true;
}

bool Print::start_copy() {
  CommonState& st = *st_;
  // 1. Reset.
  stopped_ = false;
  first_record_ = true;
  page_ = 1;
  processed_ = 0;
  printed_lines_ = 0;
  screen_row_ = 1;
  channel_->pending = 0;
  type_ = st.report_type;
  breaks_ = std::clamp<int>(st.break_count, 0, std::min<int>(st.break_spec.upper(0), 5));
  for (int k = 1; k <= breaks_; ++k) {
    const int f = st.break_spec(k, 1);
    if (f < 1 || f > st.field_count) breaks_ = k - 1;
  }
  totals_.reset(st.field_count, breaks_);
  break_values_.assign(static_cast<std::size_t>(breaks_ + 1), Text());
  previous_.clear();
  grand_label_ = "GRAND TOTAL:  ";
  label_width_ = static_cast<int>(grand_label_.size());

  // 2. The start key: a form's is the one ZELORDER left in the scratch
  // field's label; a list remembers its own on the first copy.
  if (form_report()) {
    start_key_ = prepare_for_storage(st, st.field_label(st.max_fields + 1));
  } else if (copies_done_ == 0 && st.return_code == 0) {
    const int kf = st.key_field;
    const Text value = st.field_value.contains(kf) ? st.field_value(kf) : Text();
    const std::size_t n = static_cast<std::size_t>(std::clamp<int>(st.key_shown_len, 0, static_cast<int>(value.size())));
    start_key_ = prepare_for_storage(st, value.substr(0, n));
  }
  // 3. Capture for a list or a form on the screen.
  if (dest_ == 1 || dest_ == -2) viewer_->open();
  // 4. Summary classes.
  class_.assign(static_cast<std::size_t>(st.field_count + 1), 0);
  any_totalled_ = false;
  for (int f = 1; f <= st.field_count; ++f) {
    class_[static_cast<std::size_t>(f)] = summary_class(st.field_attr(attr::kStmtKind, f));
    if (class_[static_cast<std::size_t>(f)] != 0 && st.field_selected(f) == 1) any_totalled_ = true;
  }
  // 5. The printer; a list goes on on the screen when it cannot be used.
  limit_ = static_cast<int>(std::lround(st.scr_width * (st.width_factor > 0 ? st.width_factor : 1.0f)));
  if (dest_ == 0 && channel_->open(st.scr_width) != FileError::none) {
    // A form is printed or not at all.
    show_numbered(printer_unavailable());
    return false;
  }
  if (on_printer()) {
    if (channel_->open(limit_) != FileError::none) {
      show_numbered(printer_unavailable());
      switch_to_screen();
    }
  }
  // 6. The data file, and the key range the scan changes.
  if (!open_view_files()) return stop(print_key::kF2);
  saved_ = SavedRange{st.key_range_on, st.key_op, st.key_first_group, st.browse_pos, st.key_value};
  range_saved_ = true;
  if (form_report()) return true;
  // 7. Nothing to total.
  if (!any_totalled_ && type_ == 1) type_ = 2;
  if (!any_totalled_ && type_ == 3) {
    show_numbered("52-THIS LIST CANNOT BE DIPLAYED/PRINTED. (NOTHING TO SUMMARIZE)");
    return false;
  }
  return true;
}

void Print::run_copy() {
  if (start_copy()) {
    if (form_report()) form_records();
    else list_records();
  }
  end_copy();
}

void Print::end_copy() {
  CommonState& st = *st_;
  if (range_saved_) {
    st.key_range_on = static_cast<std::int16_t>(saved_.on);
    st.key_op = static_cast<std::int16_t>(saved_.op);
    st.key_first_group = static_cast<std::int16_t>(saved_.first_group);
    st.key_value = saved_.value;
    st.browse_pos = static_cast<std::int16_t>(st.return_code > 0 && !form_report() ? 1 : saved_.pos);
    range_saved_ = false;
  }
  if (channel_->is_open()) {
    // A command that ended with an error has lost the print: say so.
    if (channel_->close() != FileError::none) show_numbered(printer_unavailable());
  }
  viewer_->close();
}

void Print::hand_over() {
  CommonState& st = *st_;
  const bool scratch_free = st.field_attr(attr::kCode, st.max_fields + 1) == 0;
  if (st.run_options(7) > 0) {
    ++st.proc_step;
    st.return_code = static_cast<std::int16_t>(last_key_);
    host_->start(st.pgm_path + "ZELHUB");
  }
  if (st.return_code > 0 && scratch_free) host_->start(st.pgm_path + "ZELASK");
  if (form_report()) {
    st.state_code = 112;
    host_->start(st.pgm_path + "ZELORDER");
  }
  st.state_code = 107;
  if (last_key_ == print_key::kF3) {
    st.return_code = static_cast<std::int16_t>(last_key_);
    // ZELMEND offers the records of the list: the start key it used goes
    // with them in the scratch field's label, as a form's comes from
    // ZELORDER (data entry clears it when it starts).
    st.field_label(st.max_fields + 1) = start_key_;
    host_->start(st.pgm_path + "ZELMEND");
  }
  host_->start(st.pgm_path + "ZELENTRY");
}

}  // namespace zel
