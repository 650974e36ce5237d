#pragma once
// A form as the form painter holds it: the items painted on the screen
// (labels, and input areas marked with "_" for the values), each bound to
// a field of the view by its label or to one of the special labels, with
// its width and print style; the rows of the detail lines, the page row of
// the trailer and the end of the form. From it comes the form file's text
// in exactly the two-line item layout the form readers take.
//
// Form rows and columns are the screen's less the frame: the first row
// inside the frame is form row 1, the first column inside it form column 1.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/tools/painted_view.h"

namespace zel {

struct CommonState;

inline constexpr int kFormRowOrigin = 1;  // screen row - form row
inline constexpr int kFormColOrigin = 1;  // screen column - form column
inline constexpr int kFormWidth = 80;     // no item prints past this column

// One item of the form.
struct FormItem {
  int row = 0;        // form row as painted (the trailer moves when it is placed lower)
  int column = 0;     // where the label starts
  std::string label;  // as painted; label-only items get a blank after it when written
  int width = 0;      // value printed after the label; 0: the label only
  int field = 0;      // the view's field number (1-based); 0: none
  int style = 1;      // 0 or 1 normal, 2 expanded, 3 compressed, 4 large letters
};

enum class FormEndKind { none, page, continuous };

// The sections and the end of the form. Rows above the detail rows are the
// header, rows below them the trailer; no detail rows: all is header (one
// form per record).
struct FormPlan {
  int detail_first = 0;  // form rows of the detail lines; 0: none
  int detail_last = 0;
  int trailer_row = 0;   // the page row of the trailer's first row; 0: as painted
  FormEndKind end = FormEndKind::none;
  int end_row = 0;       // the length of continuous stationery; 0: the row after the last item
};

// The field of a view as a form binds it.
struct ViewField {
  std::string label;  // as the screen file holds it
  int length = 0;
};

// The view's fields from its painted fields (number n is fields[n - 1]).
std::vector<ViewField> view_fields_of(const std::vector<PaintedField>& painted);

// The special labels: the trimmed text of a painted label that means the
// page number or the record count.
bool page_label(std::string_view label);
bool tally_label(std::string_view label);
// A label that prints today's date: it starts MM/DD/YY or MM-DD-YY.
bool date_label(std::string_view label);

// The field a label or answer names: "#n" or "n" for field n, otherwise the
// first field with a length whose label is the same text (blanks around it
// and a closing ":" do not count). 0 when no field fits.
int field_named(const std::vector<ViewField>& fields, std::string_view text);

// The items of a painting (screen places turned into form places), each
// input area bound to the field its label names (0 when none does).
std::vector<FormItem> items_of_canvas(const Canvas& canvas, const std::vector<ViewField>& fields);

// The canvas that shows the items again (for painting anew), and the one
// that starts a form from the view's own screen.
Canvas canvas_of_items(const CommonState& st, const std::vector<FormItem>& items);

// Settings of items painted before are kept for the items still there (the
// same row and the same end of the label).
void keep_item_settings(std::vector<FormItem>& fresh, const std::vector<FormItem>& before);

// The section (1 header, 2 detail, 3 trailer) of a painted row.
int section_of_row(const FormPlan& plan, int row);

// The reason the form is refused, a numbered message ready to show, or
// nothing; checked in this order: no item, more items than the form item
// table holds (`most`), detail rows with no item, a trailer placed on or
// above the last detail row, an item past column 80 or below the page,
// two items of a row that run into each other, an input area that prints
// neither a field nor the page number nor the record count.
std::optional<std::string> form_problem(const std::vector<FormItem>& items, const FormPlan& plan,
                                        const std::vector<ViewField>& fields, int most);

// The reason a form name is refused ("28n-..."), or nothing: 1 to 8
// capital letters and digits.
std::optional<std::string> form_name_problem(std::string_view name);

// The form file's text: two CR LF lines per item in row order, the form
// end item last. The field's label is written so that the readers bind
// the item to it again (empty, with the field's number, when an earlier
// field has the same label).
std::string form_file_text(const std::vector<FormItem>& items, const FormPlan& plan,
                           const std::vector<ViewField>& fields);

// An item as the form file holds it: its page row (the trailer placed),
// the special labels exactly as the readers know them ("PAGE:" and
// "TALLY:" with the value still ending where it was painted), a blank
// after a label printed alone, and the form end item last.
struct FormFileItem {
  int row = 0, column = 0, width = 0, field = 0, style = 1, section = 1;
  std::string label;
  bool end = false;  // the form end item, which prints nothing
};
std::vector<FormFileItem> form_file_items(const std::vector<FormItem>& items, const FormPlan& plan);

// The number of items the form file holds, and the last page row of an
// item that prints.
int form_item_count(const std::vector<FormItem>& items, const FormPlan& plan);
int last_form_row(const std::vector<FormItem>& items, const FormPlan& plan);

}  // namespace zel
