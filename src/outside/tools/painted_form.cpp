/*
 * Turns a painted canvas into the items of a printed form, checks them against a plan and a view's
 * fields, and writes them out as text. items_of_canvas reads the canvas and canvas_of_items paints
 * it again; a canvas carries neither style nor field number, so keep_item_settings has to put
 * these back after a repaint. form_file_items then places the rows and adjusts the labels. The
 * check, the text and the two counts each build that list anew from the same items and plan, so
 * they agree on every position. No state is kept between calls.
 */
#include "outside/tools/painted_form.h"

#include <algorithm>

#include "shared/state/common_state.h"
#include "shared/state/convert.h"

namespace zel {
namespace {

constexpr int kPageWidth = 3;  // the page number of a "PAGE:" painted without ____

std::string trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  // Empty or all-blank text ends here, so the search from the back below is sure to find a
  // character.
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// A label as labels are compared: without blanks around it and without
// the colon it may end with.
std::string label_word(std::string_view label) {
  std::string s = trimmed(label);
  // The second trim takes the blanks that stood before the colon: "TOTAL :" gives "TOTAL". One
  // colon goes at most, so "A::" becomes "A:".
  if (!s.empty() && s.back() == ':') s = trimmed(s.substr(0, s.size() - 1));
  return s;
}

// Unlike trimmed, this leaves blanks in front of the text alone.
std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The first match in list order counts as the top trailer row, so the items must run from the top
// row down, as items_of_canvas delivers them. 0 means that no item stands in the trailer.
int first_trailer_row(const std::vector<FormItem>& items, const FormPlan& plan) {
  for (const FormItem& i : items)
    if (section_of_row(plan, i.row) == 3) return i.row;
  return 0;
}

}  // namespace

std::vector<FormFileItem> form_file_items(const std::vector<FormItem>& items, const FormPlan& plan) {
  std::vector<FormFileItem> out;
  const int first_trailer = first_trailer_row(items, plan);
  // The whole trailer moves by one distance and keeps its inner spacing. With its first item
  // painted on row 8 and trailer_row 50 the shift is 42, so an item painted on row 9 goes to row
  // 51.
  const int shift = plan.trailer_row > 0 && first_trailer > 0 ? plan.trailer_row - first_trailer : 0;
  int last_row = 0;
  for (const FormItem& i : items) {
    FormFileItem w;
    // The section is taken from the painted row, before any shift, because the plan gives the
    // detail rows as painted rows too.
    w.section = section_of_row(plan, i.row);
    w.row = i.row + (w.section == 3 ? shift : 0);
    w.column = i.column;
    w.width = i.width;
    w.field = i.field;
    w.style = i.style;
    const std::string word = trimmed(i.label);
    if (page_label(word) || tally_label(word)) {
      // The keyword exactly, and the value still ending where it was painted.
      w.label = word;
      // Blanks cut from the label are added to the width. "PAGE:" with two blanks after it at
      // column 10 and width 3 ends at column 19; written as the bare word it gets width 3 + 7 - 0
      // - 5 = 5 and still ends at 19.
      w.column = i.column + static_cast<int>(i.label.find_first_not_of(' '));
      if (w.width > 0) w.width += static_cast<int>(i.label.size()) - (w.column - i.column) - static_cast<int>(word.size());
      else if (page_label(word)) w.width = kPageWidth;
      w.field = 0;
    } else if (i.width == 0 && !date_label(i.label)) {
      w.label = i.label + " ";  // the blank a label printed alone loses in place of its last character
    } else {
      w.label = i.label;
    }
    // Measured after the shift, so that an end row left to default falls below the placed trailer
    // and not below the painted one.
    last_row = std::max(last_row, w.row);
    out.push_back(std::move(w));
  }
  // A form without items gets no end item either, which keeps its item count at 0.
  if (plan.end != FormEndKind::none && !out.empty()) {
    FormFileItem e;
    e.end = true;
    e.row = plan.end_row > 0 ? plan.end_row : last_row + 1;
    e.column = 1;
    e.section = plan.detail_first > 0 ? 3 : 1;
    e.label = plan.end == FormEndKind::page ? "BOTTOM MARGIN:" : "FORM END:";
    out.push_back(std::move(e));
  }
  return out;
}

namespace {

// The last column an item prints on.
int item_end(const FormFileItem& w) {
  // The blank added behind a label printed alone counts as a column here: "TOTAL" at column 1 ends
  // at column 6, so the next item on that row can start at 7 at the earliest.
  int text = static_cast<int>(w.label.size()) + w.width;
  if (w.width == 0 && date_label(w.label)) text = std::max<int>(text, w.label.size() < 10 ? 8 : 10);
  return w.column + std::max(text, 1) - 1;
}

// The range test has to come before the length test, since it guards the index f - 1. An entry
// without a length is a mere label and never counts as a field.
bool sound_field(const std::vector<ViewField>& fields, int f) {
  return f >= 1 && f <= static_cast<int>(fields.size()) && fields[static_cast<std::size_t>(f - 1)].length > 0;
}

}  // namespace

std::vector<ViewField> view_fields_of(const std::vector<PaintedField>& painted) {
  std::vector<ViewField> out;
  // Entries that are labels only stay in the list; dropping them would shift the number of every
  // field behind them.
  for (const PaintedField& p : painted) out.push_back({p.label, p.length});
  return out;
}

bool page_label(std::string_view label) { return trimmed(label) == "PAGE:"; }
bool tally_label(std::string_view label) { return trimmed(label) == "TALLY:"; }

bool date_label(std::string_view label) {
  // A label shorter than eight characters gives a shorter head and fails the comparison. Nothing
  // is trimmed, so a blank in front also makes it an ordinary label.
  const std::string_view head = label.substr(0, 8);
  return head == "MM/DD/YY" || head == "MM-DD-YY";
}

int field_named(const std::vector<ViewField>& fields, std::string_view text) {
  std::string t = trimmed(text);
  if (!t.empty() && t[0] == '#') t = trimmed(t.substr(1));
  // Text of one to four digits is a field number, with or without "#". The limit keeps std::stoi
  // within int; five digits or more are looked up as a label.
  if (!t.empty() && t.size() <= 4 && t.find_first_not_of("0123456789") == std::string::npos) {
    const int n = std::stoi(t);
    // A number that fits no field gives 0 at once and is not tried as a label.
    return sound_field(fields, n) ? n : 0;
  }
  const std::string word = label_word(t);
  if (word.empty()) return 0;
  for (std::size_t f = 0; f < fields.size(); ++f)
    if (fields[f].length > 0 && label_word(fields[f].label) == word) return static_cast<int>(f) + 1;
  return 0;
}

std::vector<FormItem> items_of_canvas(const Canvas& canvas, const std::vector<ViewField>& fields) {
  std::vector<FormItem> out;
  for (const PaintedField& p : fields_of_canvas(canvas)) {
    FormItem i;
    i.row = p.row - kFormRowOrigin;
    i.column = p.column - kFormColOrigin;
    i.label = p.label;
    i.width = p.length;
    // An area behind a special label stays at field 0, because its value is the page number or the
    // record count.
    if (i.width > 0 && !page_label(i.label) && !tally_label(i.label)) i.field = field_named(fields, i.label);
    out.push_back(std::move(i));
  }
  return out;
}

Canvas canvas_of_items(const CommonState& st, const std::vector<FormItem>& items) {
  std::vector<PaintedField> painted;
  for (const FormItem& i : items) {
    PaintedField p;
    p.row = i.row + kFormRowOrigin;
    p.column = i.column + kFormColOrigin;
    p.label = i.label;
    p.length = i.width;
    painted.push_back(std::move(p));
  }
  return canvas_of_fields(st, painted);
}

void keep_item_settings(std::vector<FormItem>& fresh, const std::vector<FormItem>& before) {
  for (FormItem& f : fresh)
    for (const FormItem& b : before) {
      // Comparing where labels end lets a reworded label keep its settings: "TOTAL:" at column 10
      // and "SUM:" at column 12 both end before column 16. An item that gained or lost its input
      // area does not match.
      if (b.row != f.row || b.column + b.label.size() != f.column + f.label.size() || (b.width > 0) != (f.width > 0))
        continue;
      f.style = b.style;
      // The earlier binding wins over the one just found by label, so a field chosen by hand
      // survives a repaint.
      if (f.width > 0 && b.field > 0) f.field = b.field;
    }
}

int section_of_row(const FormPlan& plan, int row) {
  // With detail rows 5 to 6, row 4 gives 1, row 6 gives 2 and row 7 gives 3. Without detail rows
  // nothing is ever a trailer.
  if (plan.detail_first <= 0 || row < plan.detail_first) return 1;
  return row <= plan.detail_last ? 2 : 3;
}

std::optional<std::string> form_problem(const std::vector<FormItem>& items, const FormPlan& plan,
                                        const std::vector<ViewField>& fields, int most) {
  if (items.empty()) return std::string("280-THE FORM HAS NO ITEM: PAINT ITS LABELS AND MARK ITS VALUES WITH ____");
  // The count includes the form end item, so a plan with an end leaves room for one painted item
  // less.
  const int count = form_item_count(items, plan);
  if (count > most) return "282-A FORM HOLDS AT MOST" + int_print(most) + "ITEMS; THIS ONE HAS" + int_print(count);
  if (plan.detail_first > 0 &&
      std::none_of(items.begin(), items.end(), [&](const FormItem& i) { return section_of_row(plan, i.row) == 2; }))
    return "284-NO ITEM STANDS ON THE DETAIL ROWS" + int_print(plan.detail_first) + "TO" + int_print(plan.detail_last);
  if (plan.trailer_row > 0 && first_trailer_row(items, plan) > 0 && plan.trailer_row <= plan.detail_last)
    return "285-THE TRAILER STANDS BELOW THE LAST DETAIL ROW" + int_print(plan.detail_last);
  const std::vector<FormFileItem> w = form_file_items(items, plan);
  int last_row = 0;
  for (const FormFileItem& x : w)
    if (!x.end) last_row = std::max(last_row, x.row);
  for (std::size_t a = 0; a < w.size(); ++a) {
    if (w[a].end) {
      // This can fail only for an end_row given in the plan, as the default is one row below the
      // last item.
      if (w[a].row <= last_row)
        return "288-THE PAGE MUST END BELOW THE LAST ROW OF ITEMS," + int_print(last_row);
      continue;
    }
    // The file items stand in the order of the painted ones with the end item behind them, so this
    // number also fits the painted list.
    const int n = static_cast<int>(a) + 1;
    if (item_end(w[a]) > kFormWidth)
      return "286-ITEM" + int_print(n) + "(" + trimmed(w[a].label) + ") PASSES COLUMN" + int_print(kFormWidth) + "BY" +
             int_print(item_end(w[a]) - kFormWidth);
    for (std::size_t b = a + 1; b < w.size(); ++b) {
      if (w[b].end || w[b].row != w[a].row) continue;
      // The item further left is measured against the start of the other. Two items on the same
      // column always overlap, as each takes at least one column.
      const FormFileItem& first = w[b].column < w[a].column ? w[b] : w[a];
      const FormFileItem& other = w[b].column < w[a].column ? w[a] : w[b];
      if (other.column <= item_end(first))
        return "287-ITEM" + int_print(n) + "AND ITEM" + int_print(static_cast<int>(b) + 1) + "OVERLAP ON ROW" + int_print(w[a].row);
    }
  }
  for (std::size_t a = 0; a < items.size(); ++a) {
    const FormItem& i = items[a];
    // The number is tested against the fields passed in, so one carried over by keep_item_settings
    // is refused when it is out of range or its field has no length.
    if (i.width > 0 && !page_label(i.label) && !tally_label(i.label) && !sound_field(fields, i.field))
      return "283-ITEM" + int_print(static_cast<int>(a) + 1) + "(" + (trimmed(i.label).empty() ? "NO LABEL" : trimmed(i.label)) +
             ") PRINTS A VALUE BUT NAMES NO FIELD OF THE VIEW";
  }
  return std::nullopt;
}

std::optional<std::string> form_name_problem(std::string_view name) {
  // The empty name needs its own test, because all_of is true for an empty range.
  const bool sound = !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  if (sound) return std::nullopt;
  return std::string("289-A FORM NAME HAS 1 TO 8 CAPITAL LETTERS AND DIGITS (NO \".\", NO BLANK)");
}

std::string form_file_text(const std::vector<FormItem>& items, const FormPlan& plan,
                           const std::vector<ViewField>& fields) {
  std::string text;
  for (const FormFileItem& w : form_file_items(items, plan)) {
    std::string name;
    if (sound_field(fields, w.field)) {
      name = trim_right(fields[static_cast<std::size_t>(w.field - 1)].label);
      // Readers bind a label to its first field; a later field of the same label goes by its number.
      for (int f = 1; f < w.field && !name.empty(); ++f)
        if (fields[static_cast<std::size_t>(f - 1)].length > 0 && trim_right(fields[static_cast<std::size_t>(f - 1)].label) == name)
          name.clear();
    }
    // These six numbers and the ten zeros after them make sixteen, followed by the label; the
    // item's second line holds three quoted texts.
    for (int v : {w.row, w.column, w.width, w.field, w.style, w.section}) text += std::to_string(v) + ",";
    text += "0,0,0,0,0,0,0,0,0,0,\"" + w.label + "\"\r\n";
    text += "\"" + name + "\",\"\",\"\"\r\n";
  }
  return text;
}

int form_item_count(const std::vector<FormItem>& items, const FormPlan& plan) {
  return static_cast<int>(form_file_items(items, plan).size());
}

int last_form_row(const std::vector<FormItem>& items, const FormPlan& plan) {
  int last = 0;
  // The end item is skipped because its row marks the length of the page, not something printed.
  // The result is 0 when there are no items.
  for (const FormFileItem& w : form_file_items(items, plan))
    if (!w.end) last = std::max(last, w.row);
  return last;
}

}  // namespace zel
