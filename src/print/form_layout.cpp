/*
 * Scans the form item table once for the last item of each section and for the keyword items, then
 * moves the section ends so that loose labels and tallies fall inside one. The form end and the
 * line width are settled first, and a form without sections returns before any end is moved.
 * after_detail() later reads the finished layout to find where a detail has to stop.
 */
#include "print/form_layout.h"

#include <algorithm>
#include <cmath>

#include "shared/state/common_state.h"
#include "shared/forms/form_file.h"

namespace zel {

// A header that ends at item 4 of 9, with no detail, gives 5.
int FormLayout::after_detail() const {
  const int last = has_detail() ? detail : header;
  return last < items ? last + 1 : 0;
}

bool form_date_label(const std::string& label) {
  const std::string head = label.substr(0, 8);
  return head == "MM/DD/YY" || head == "MM-DD-YY";
}

FormLayout form_layout(CommonState& st) {
  FormLayout f;
  f.items = std::clamp<int>(st.form_field_count, 0, form_table_size(st));
  f.output_width = st.scr_width;
  const int n = f.items;
  if (n == 0) return f;
  auto row = [&](int i) { return st.form_col(1, i); };
  auto width = [&](int i) { return st.form_col(3, i); };
  auto section = [&](int i) { return st.form_col(7, i); };
  // 1. The form end item and the width of a wide form.
  if (width(n) == 0 && st.form_label(n) == "BOTTOM MARGIN:") f.end = FormEnd::page;
  if (width(n) == 0 && st.form_label(n) == "FORM END:") f.end = FormEnd::continuous;
  if (f.end != FormEnd::none && st.form_col(2, n) > st.scr_width) {
    f.glyph_letters = 12;
    // On 80 columns an end item at up to column 132 gives a width of 132, one further right 160.
    const int wide = static_cast<int>(std::lround(st.scr_width * 1.65));
    f.output_width = st.form_col(2, n) <= wide ? wide : 2 * st.scr_width;
  }
  // 2. Sections and keyword items.
  int free_tally = 0;
  for (int i = 1; i <= n; ++i) {
    if (section(i) == 1) f.header = i;
    if (section(i) == 2) f.detail = i;
    if (section(i) == 3) f.trailer = i;
    const std::string& label = st.form_label(i);
    if (width(i) == 0 && form_date_label(label)) f.date_item = i;
    if (label == "PAGE:" && width(i) > 0) f.page_item = i;
    if (label == "TALLY:") {
      if (section(i) == 2) f.detail_tally = i;
      else if (section(i) == 3 && width(i) > 0) f.trailer_tally = i;
      else free_tally = i;
    }
  }
  if (f.empty()) return f;
  // 3. The section ends adjusted.
  if (f.detail > 0) {
    // Labels that follow the header and stand above the detail belong to it.
    while (f.header + 1 <= n && width(f.header + 1) == 0 && row(f.header + 1) < row(f.detail) && section(f.header + 1) != 2)
      ++f.header;
    // A loose tally on the row of the last detail item joins the detail, which grows when the
    // tally stands behind it.
    if (free_tally > 0 && f.detail_tally == 0 && row(free_tally) == row(f.detail)) {
      f.detail_tally = free_tally;
      if (free_tally > f.detail) f.detail = free_tally;
      if (free_tally == n) f.trailer = 0;
    } else if (width(n) == 0 || f.trailer > 0) {
      f.trailer = n;
    } else {
      f.detail = n;
    }
  } else {
    if (f.trailer > 0) f.trailer = n;
    else f.header = n;
    if (free_tally > f.header && f.trailer > 0 && f.trailer_tally == 0) {
      f.trailer_tally = free_tally;
      // The width goes into the item table itself, where item_text() reads it to right-align the
      // count.
      st.form_col(3, free_tally) = 5;
    }
  }
  return f;
}

}  // namespace zel
