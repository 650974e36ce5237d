/*
 * Reads a form file item by item into form_col and form_label, replacing each stored field number
 * by the one that field has in the open view. An item is stored only after its lines pass the
 * checks, and reading stops at the first damaged or surplus item with the earlier ones left in the
 * tables. So the view must be open beforehand, and a caller has to look at damaged_item and
 * too_many besides items. A 0 in form_col 5 afterwards marks an item without a field.
 */
#include "shared/forms/form_file.h"

#include <cmath>

#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

constexpr int kLineOneNumbers = 16;
constexpr int kUsedNumbers = 9;  // form_col 1-3 and 5-10

std::string trimmed_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A whole number as a form file writes it: blanks, an optional sign, digits.
bool whole_number(const std::string& item, int& out) {
  const std::size_t first = item.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  std::size_t i = first;
  if (item[i] == '-' || item[i] == '+') ++i;
  const std::size_t digits = i;
  while (i < item.size() && item[i] >= '0' && item[i] <= '9') ++i;
  if (i == digits || item.find_first_not_of(' ', i) != std::string::npos) return false;
  const double v = text_value(item);
  // The numbers are stored in 16-bit form_col entries, so a larger one makes the item unsound
  // instead of wrapping round.
  if (std::fabs(v) > 32767) return false;
  out = static_cast<int>(v);
  return true;
}

bool bound_field(const CommonState& st, int f) {
  return f >= 1 && f <= st.field_count && st.field_attr(attr::kLength, f) > 0;
}

// The field number an item prints in the open view.
int bound_to_view(const CommonState& st, int stored, const std::string& label) {
  // A stored number of 0 means no field, even when the label would match one.
  if (label.empty() || stored == 0) return bound_field(st, stored) ? stored : 0;
  const std::string wanted = trimmed_right(label);
  // The label decides over the number: a stored 3 whose label is now on field 7 gives 7. The first
  // match wins, and without a match the stored number is used if the view has such a field.
  for (int f = 1; f <= st.field_count; ++f) {
    const std::string own = trimmed_right(st.field_label(f));
    if (!own.empty() && own == wanted && st.field_attr(attr::kLength, f) > 0) return f;
  }
  return bound_field(st, stored) ? stored : 0;
}

}  // namespace

bool split_form_line(std::string_view line, std::vector<std::string>& items) {
  items.clear();
  std::size_t p = 0;
  for (;;) {
    while (p < line.size() && line[p] == ' ') ++p;
    std::string item;
    if (p < line.size() && line[p] == '"') {
      const std::size_t close = line.find('"', p + 1);
      if (close == std::string_view::npos) return false;  // a quote left open
      item = line.substr(p + 1, close - p - 1);
      p = line.find(',', close + 1);
    } else {
      const std::size_t comma = line.find(',', p);
      item = line.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p);
      item = trimmed_right(item);
      p = comma;
    }
    items.push_back(item);
    if (p == std::string_view::npos) return true;
    ++p;
  }
}

// The smaller of the two bounds, so that an item number up to it is valid in both arrays.
int form_table_size(const CommonState& st) { return std::min(st.form_label.upper(), st.form_col.upper(1)); }

FormReading read_form_file(Host& host, const std::string& name) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  FormReading out;
  if (files.open_input(kFormSlot, name_in_data_dir(st, name)) != FileError::none) return out;
  const int size = form_table_size(st);
  // The next line that is not blank; false at the end of the file.
  auto next_line = [&](std::string& line) {
    while (!files.eof(kFormSlot)) {
      if (files.read_line(kFormSlot, line) != FileError::none) return false;
      if (line.find_first_not_of(' ') != std::string::npos) return true;
    }
    return false;
  };
  for (int i = 1;; ++i) {
    std::string line;
    if (!next_line(line)) break;
    std::vector<std::string> first;
    std::vector<std::string> second;
    bool sound = split_form_line(line, first) && first.size() == kLineOneNumbers + 1 && next_line(line) &&
                 split_form_line(line, second) && second.size() == 3;
    int numbers[kLineOneNumbers] = {};
    for (int k = 0; sound && k < kLineOneNumbers; ++k) sound = whole_number(first[static_cast<std::size_t>(k)], numbers[k]);
    if (!sound || numbers[0] < 0 || numbers[1] < 0 || numbers[2] < 0) {
      out.damaged_item = i;
      break;
    }
    // Tested after the soundness check, so a damaged item just past the table is reported as
    // damage and not as one too many.
    if (i > size) {
      out.too_many = true;
      break;
    }
    for (int k = 0; k < kUsedNumbers; ++k) {
      const int col = k < 3 ? k + 1 : k + 2;  // c1-c3, then c5-c10
      st.form_col(col, i) = static_cast<std::int16_t>(numbers[k]);
    }
    st.form_label(i) = first.back();
    // Overwrites the stored field number that the loop above put in column 5, so it must come
    // after that loop.
    st.form_col(5, i) = static_cast<std::int16_t>(bound_to_view(st, numbers[3], second[0]));
    out.items = i;
  }
  files.close(kFormSlot);
  return out;
}

bool special_form_label(std::string_view label) {
  return label == "TALLY:" || label == "PAGE:" || label == "MM-DD-YY:" || label == "MM/DD/YY:";
}

std::vector<int> doubtful_form_items(const CommonState& st) {
  std::vector<int> out;
  // Items of width 0 are passed over, and a form_field_count of -1 gives an empty list.
  for (int i = 1; i <= st.form_field_count && i <= form_table_size(st); ++i)
    if (st.form_col(3, i) > 0 && st.form_col(5, i) == 0 && !special_form_label(st.form_label(i))) out.push_back(i);
  return out;
}

}  // namespace zel
