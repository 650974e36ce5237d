#pragma once
// ZELPRINT's program object. One run is a number of copies; each copy is a
// full pass over the records (start of a copy, the records through the
// list logic, the end of the list, the end of the copy), and the run ends
// with the hand-over. The members are split over print.cpp (copies and
// hand-over) and list_report.cpp (the list: header, detail lines, breaks
// and totals).

#include <memory>
#include <string>
#include <vector>

#include "print/form_layout.h"
#include "print/print_channel.h"
#include "print/report_totals.h"
#include "print/screen_viewer.h"
#include "shared/state/host.h"
#include "shared/views/view_files.h"

namespace zel {

class RecordSource;

class Print : public Program {
 public:
  void run(Host& host) override;

 private:
  // print.cpp
  void run_copy();
  // Section 1 of a copy; false when the copy ends at once.
  bool start_copy();
  bool open_view_files();
  void end_copy();
  [[noreturn]] void hand_over();
  // A numbered message on the message row and the pause.
  void show_numbered(const std::string& text);
  std::string printer_unavailable() const;
  // The list goes on on the screen (the printer could not be used).
  void switch_to_screen();
  bool form_report() const { return dest_ == 0 || dest_ == -2; }
  bool on_printer() const { return dest_ == 2; }
  // Ends the copy with the key code (5 F1, 6 F2, 7 F3); returns false.
  bool stop(int key);
  // Points `source` at the copy's first record: the start key looked up
  // from the start of the index, or the sorted work files opened. False
  // (the copy stopped with F2) when the sorted files cannot be read.
  bool start_records(RecordSource& source);

  // list_report.cpp
  void list_records();
  void make_layout();
  bool page_header();
  bool list_record();
  bool break_check();
  bool totals_lines(int k, bool at_end);
  bool end_of_list();
  // One list line on the screen or the printer, with the page logic.
  bool output_line(const std::string& line);
  bool screen_rows(const std::string& line);
  bool screen_page_end();
  bool printed(PrintResult r);
  std::string number(const std::string& text, int width, int decimals, int field) const;
  std::string part(int level) const;
  // The break level the record in field_value starts (0 = none): the
  // outermost level whose part differs from the last record's; the break
  // values of that level and those inside it become the record's.
  int changed_break_level();
  // Puts the last record's values into field_value (for a totals line or a
  // trailer) and returns the current record's, for field_value again after.
  std::vector<Text> show_previous_record();
  // The column heading as a name: its first ":" blanked (and that blank
  // kept before a break's part when `keep_colon_blank`).
  std::string heading_name(int field, bool keep_colon_blank) const;
  // The printed value of field f's total at a level (computed, averaged).
  double printed_total(int f, int level);
  void accumulate();

  // form_report.cpp: a report through a form (destinations 0 and -2).
  void form_records();
  // The header, the record, the detail lines and the next record, until
  // the records end; false when the report ended early.
  bool form_loop(RecordSource& source);
  bool form_break();
  bool form_end();
  // Items from..to rendered for totals level j.
  bool render_items(int from, int to, int level);
  bool render_item(int i, int level, bool first_of_trailer);
  bool detail_lines();
  std::string item_text(int i, int level, int range_end, int& value_width);
  std::string detail_value(int i, int width) const;
  // The line end and the new page of a form, on the printer or the screen.
  bool form_line_end();
  bool form_new_page();
  // The screen form: a page paused (the viewer or a key) and maybe cleared.
  bool form_screen_pause(bool clear);
  bool form_text(int column, const std::string& text);
  bool form_line_start(int style);
  bool on_screen_form() const { return dest_ == -2; }
  void set_break_fields_to_asterisks(int level);
  bool form_room(int rows) const;
  // The next record; `got` false at the end. False when the report ends.
  bool form_next(RecordSource& source, bool& got);
  void keep_previous();

  FormLayout layout_;
  int line_ = 1;        // the current line of the form
  int col_ = 1;         // the current column
  int tally_ = 0;
  bool continued_ = false;
  bool trailer_total_ = false;  // a trailer printed a total
  bool no_clear_ = false;       // the next screen page change keeps the screen
  double line_factor_ = 1.0;    // 1.65 on a compressed line
  int last_item_row_ = 0;       // the row of the item printed last
  std::string row_text_;        // the screen form's current row, for the capture
  int range_from_ = 0;          // the items being rendered
  int range_end_ = 0;
  bool new_form_ = false;       // a break started a new form

  Host* host_ = nullptr;
  CommonState* st_ = nullptr;
  int start_code_ = 0;
  int dest_ = 0;
  int type_ = 1;
  int copies_done_ = 0;
  int last_key_ = 0;
  bool stopped_ = false;
  bool first_record_ = true;
  Text start_key_;
  // The key range saved at the start of a copy.
  struct SavedRange {
    int on = 0, op = 0, first_group = 0, pos = 0;
    Text value;
  } saved_;
  bool range_saved_ = false;

  std::vector<int> class_;
  bool any_totalled_ = false;
  ReportTotals totals_;
  int breaks_ = 0;
  std::vector<Text> break_values_;
  std::vector<Text> previous_;

  std::vector<int> columns_;
  std::string heading_;
  int key_col_ = 0;
  int label_width_ = 14;
  Text grand_label_;
  int limit_ = 80;

  int page_ = 1;
  int processed_ = 0;
  int printed_lines_ = 0;
  int screen_row_ = 1;

  std::unique_ptr<ViewFiles> files_;
  std::unique_ptr<PrintChannel> channel_;
  std::unique_ptr<ScreenViewer> viewer_;
};

}  // namespace zel
