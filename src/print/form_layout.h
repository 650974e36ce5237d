#pragma once
// The layout of a form as a report uses it, worked out from the form item
// table before the first record: where the header, detail and trailer
// sections end, how the form ends (a page with a form feed, continuous
// stationery, or neither), where the keyword items stand, and how wide a
// printed line is.

#include <string>

namespace zel {

struct CommonState;

enum class FormEnd {
  none,        // no form end item
  page,        // "BOTTOM MARGIN:": a form feed after the last trailer line
  continuous,  // "FORM END:": blank lines feed the paper to the next form
};

struct FormLayout {
  int items = 0;   // the items of the form (at most the item table's size)
  int header = 0;  // H: the last header item (0: none)
  int detail = 0;  // D: the last detail item (0: none)
  int trailer = 0; // T: the last trailer item (0: none)
  FormEnd end = FormEnd::none;
  int date_item = 0;
  int page_item = 0;
  int detail_tally = 0;
  int trailer_tally = 0;
  int output_width = 80;
  int glyph_letters = 0;  // > 0: the largest number of glyph letters per line for a wide form

  bool empty() const { return header == 0 && detail == 0 && trailer == 0; }
  bool has_detail() const { return detail > header; }
  bool has_trailer() const { return trailer > 0 && trailer > detail && trailer > header; }
  // The first item after the detail section (after the header when there
  // is no detail), 0 when the detail ends the form.
  int after_detail() const;
};

// Works the layout out from form_col, form_label and form_field_count.
// The trailer tally item may get the width 5 (in the item table).
FormLayout form_layout(CommonState& st);

// A date item: width 0 and a label that starts with "MM/DD/YY" or "MM-DD-YY".
bool form_date_label(const std::string& label);

}  // namespace zel
