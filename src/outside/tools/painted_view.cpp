/*
 * Reads the labels and input areas off a painted canvas, checks their layout, and converts them to
 * and from the attribute form that is written as screen file text or loaded into the field tables.
 * fields_of_canvas and canvas_of_fields go between picture and list; screen_fields and
 * painted_fields_of go between list and attributes. Record and index positions are not stored in
 * the painted list but counted up in screen_fields, so the order of the fields decides them. The
 * first field with a length is the key throughout. layout_problem belongs before the conversions,
 * which do not repeat its checks.
 */
#include "outside/tools/painted_view.h"

#include <algorithm>

#include "shared/state/common_state.h"
#include "shared/state/convert.h"

namespace zel {
namespace {

constexpr int kLabelGap = 3;  // blanks that set two labels apart
// view_adm_record cuts the key's label to this many characters.
constexpr int kKeyNameWidth = 12;

// The input areas and label texts of one canvas row, as fields.
void row_fields(const std::string& text, int row, std::vector<PaintedField>& out) {
  const int width = static_cast<int>(text.size());
  int label_start = -1;  // 0-based column of the pending label
  // Blanks directly before the current character; any other character sets the count back to 0.
  int blanks = 0;
  auto flush_label = [&](int end) {  // a label only, up to its last non-blank before `end`
    if (label_start < 0) return;
    // The loop stops at label_start at the latest, where a non-blank character stands, so the
    // label cut out is never empty.
    int last = end - 1;
    while (last > label_start && text[static_cast<std::size_t>(last)] == ' ') --last;
    PaintedField f;
    f.row = row;
    f.column = label_start + 1;
    f.label = text.substr(static_cast<std::size_t>(label_start), static_cast<std::size_t>(last - label_start + 1));
    out.push_back(f);
    label_start = -1;
  };
  for (int c = 0; c < width;) {
    const char ch = text[static_cast<std::size_t>(c)];
    if (ch == '_') {
      int e = c;
      while (e < width && text[static_cast<std::size_t>(e)] == '_') ++e;
      PaintedField f;
      f.row = row;
      // A field starts at its label, or at the first "_" when no label is pending, as with the
      // second area of "____ ____". Columns count from 1.
      f.column = (label_start >= 0 ? label_start : c) + 1;
      // The blanks between label and area stay in the label, however many there are, so column
      // plus label size is where the input starts: "NAME:" and two blanks at column 5 put the area
      // at column 12.
      if (label_start >= 0) f.label = text.substr(static_cast<std::size_t>(label_start), static_cast<std::size_t>(c - label_start));
      f.length = e - c;
      out.push_back(f);
      label_start = -1;
      blanks = 0;
      c = e;
      continue;
    }
    if (ch == ' ') {
      ++blanks;
    } else {
      // One or two blanks are part of a label, three end it. In "NAME   AGE" the A comes after
      // three blanks, so "NAME" is stored and a new label starts at column 8.
      if (label_start >= 0 && blanks >= kLabelGap) flush_label(c - blanks);
      if (label_start < 0) label_start = c;
      blanks = 0;
    }
    ++c;
  }
  // A label that runs to the end of the row has no later character to close it and would be lost
  // without this call.
  flush_label(width);
}

bool name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string quoted_text(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::vector<PaintedField> fields_of_canvas(const Canvas& canvas) {
  std::vector<PaintedField> out;
  // Rows go from top to bottom and each row from left to right; this order gives the fields their
  // numbers and decides which one is the key.
  for (std::size_t r = 0; r < canvas.rows.size(); ++r) row_fields(canvas.rows[r], canvas.first_row + static_cast<int>(r), out);
  return out;
}

Canvas canvas_of_fields(const CommonState& st, const std::vector<PaintedField>& fields) {
  Canvas c;
  // The canvas covers first_row to msg_row - 2, both included. With first_row 2 and msg_row 24
  // that is 24 - 2 - 2 + 1 = 21 rows; a screen too small for one gives an empty canvas.
  const int rows = std::max(0, st.msg_row - 2 - c.first_row + 1);
  c.rows.assign(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(st.scr_width), ' '));
  for (const PaintedField& f : fields) {
    const int r = f.row - c.first_row;
    // Fields outside the canvas rows are left out without a message, so a picture made from them
    // no longer holds them.
    if (r < 0 || r >= rows) continue;
    std::string& line = c.rows[static_cast<std::size_t>(r)];
    const std::string text = f.label + std::string(static_cast<std::size_t>(std::max(0, f.length)), '_');
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The position is unsigned, so a place left of column 1 wraps to a huge number and fails the
      // test below just like one past the right edge. Only the part inside the row is drawn, and a
      // later field paints over an earlier one.
      const std::size_t at = static_cast<std::size_t>(f.column - 1) + i;
      if (at < line.size()) line[at] = text[i];
    }
  }
  return c;
}

int key_field_index(const std::vector<PaintedField>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].length > 0) return static_cast<int>(i);
  return -1;
}

std::optional<std::string> layout_problem(const CommonState& st, const std::vector<PaintedField>& fields) {
  const int count = static_cast<int>(fields.size());
  // Labels without an input area count too, since each takes an entry of its own in the field
  // tables.
  if (count > st.max_fields)
    return "213-A VIEW HOLDS AT MOST" + int_print(st.max_fields) + "FIELDS AND LABELS; THIS ONE HAS" + int_print(count);
  const int key = key_field_index(fields);
  if (key < 0) return std::string("214-A VIEW NEEDS A FIELD: MARK ITS INPUT AREA WITH ____");
  const int last_row = st.msg_row - 2;
  const int last_col = st.scr_width - 1;
  for (int i = 0; i < count; ++i) {
    const PaintedField& f = fields[static_cast<std::size_t>(i)];
    // The last column is inclusive: column 10 with a label of 5 characters and length 20 ends at
    // 10 + 5 + 20 - 1 = 34.
    const int end = f.column + static_cast<int>(f.label.size()) + f.length - 1;
    if (f.row < 2 || f.row > last_row)
      return "212-FIELD" + int_print(i + 1) + "IS ON ROW" + int_print(f.row) + "; FIELDS STAND ON ROWS 2 TO" + int_print(last_row);
    // Columns 1 and scr_width belong to the frame. The larger of the two overruns is reported:
    // with last_col 79 an end at 82 gives 3, and a field starting at column 1 that fits on the
    // right gives 1.
    if (f.column < 2 || end > last_col)
      return "211-FIELD" + int_print(i + 1) + "PASSES COLUMN" + int_print(last_col) + "(THE FRAME) BY" + int_print(std::max(end - last_col, 2 - f.column));
    for (int j = i + 1; j < count; ++j) {
      const PaintedField& g = fields[static_cast<std::size_t>(j)];
      if (g.row != f.row) continue;
      // Fields may come in any column order, so the one further left is found first and its end
      // compared with the start of the other.
      const PaintedField& first = g.column < f.column ? g : f;
      const PaintedField& other = g.column < f.column ? f : g;
      const int first_end = first.column + static_cast<int>(first.label.size()) + first.length - 1;
      if (other.column <= first_end)
        return "210-FIELD" + int_print(i + 1) + "AND FIELD" + int_print(j + 1) + "OVERLAP ON ROW" + int_print(f.row);
    }
  }
  // Tested last, so a fault in the layout is reported before a missing index on the key.
  if (!fields[static_cast<std::size_t>(key)].indexed)
    return "221-FIELD" + int_print(key + 1) + "IS THE KEY (THE FIRST STORED FIELD) AND MUST BE INDEXED";
  return std::nullopt;
}

std::optional<std::string> view_name_problem(std::string_view name) {
  if (name.empty()) return std::string("201-TYPE A VIEW NAME OF 1 TO 8 CAPITAL LETTERS AND DIGITS");
  // The dot and the blank are looked for before the length, so a long name typed with an extension
  // gets the message about the dot.
  if (name.find('.') != std::string_view::npos) return std::string("203-A VIEW NAME HOLDS NO \".\" (NO EXTENSION)");
  if (name.find(' ') != std::string_view::npos) return std::string("204-A VIEW NAME HOLDS NO BLANKS");
  if (name.size() > 8) return std::string("202-A VIEW NAME HAS AT MOST 8 CHARACTERS");
  if (!std::all_of(name.begin(), name.end(), name_char))
    return std::string("205-A VIEW NAME HOLDS ONLY CAPITAL LETTERS A-Z AND DIGITS");
  return std::nullopt;
}

// The mask is two characters: the length as the character with code 35 + length, then the class.
// Length 1 gives code 36, "$". Lengths outside 1 to 80 are drawn to the nearer limit, which keeps
// the first character printable.
std::string class_mask(char cls, int length) {
  return std::string(1, static_cast<char>(35 + std::clamp(length, 1, 80))) + cls;
}

// Only length 8 gets the first mask; each other length gets the second.
std::string date_mask(int length) { return length == 8 ? "%N$L%N$L%N" : "%N$L%N$L'N"; }

std::string padded_value_list(std::string_view text, int length, bool numeric) {
  // A list with a "-" or an apostrophe anywhere comes back unchanged, and so does an empty one.
  if (text.empty() || text.find('-') != std::string_view::npos || text.find('\'') != std::string_view::npos)
    return std::string(text);
  std::vector<std::string> values;
  for (std::size_t at = 0;;) {
    const std::size_t bar = text.find('/', at);
    std::string v(text.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
    v = trim_right(v);
    // One value that is empty or too long leaves the whole list as it was typed, never half
    // padded. Blanks in front count towards the length, so a list already padded passes through
    // unchanged.
    if (static_cast<int>(v.size()) > length || v.empty()) return std::string(text);
    values.push_back(v);
    if (bar == std::string_view::npos) break;
    at = bar + 1;
  }
  std::string out;
  for (const std::string& v : values) {
    if (!out.empty()) out += '/';
    const std::string pad(static_cast<std::size_t>(length) - v.size(), ' ');
    // With length 3, "A/BB" becomes "A  /BB " as text and "  A/ BB" as numbers.
    out += numeric ? pad + v : v + pad;
  }
  return out;
}

std::string short_value_list(std::string_view text) {
  // The way back from padded_value_list, passing over the same two characters. A single value
  // without "/" also comes back as it is, padding included.
  if (text.find('/') == std::string_view::npos || text.find('-') != std::string_view::npos ||
      text.find('\'') != std::string_view::npos)
    return std::string(text);
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t bar = text.find('/', at);
    std::string v(text.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
    v = trim_right(v);
    v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size() : v.find_first_not_of(' '));
    if (!out.empty()) out += '/';
    out += v;
    if (bar == std::string_view::npos) break;
    at = bar + 1;
  }
  return out;
}

std::vector<ScreenField> screen_fields(const std::vector<PaintedField>& fields) {
  std::vector<ScreenField> out;
  // Both positions count from 1, and a label alone moves neither. Lengths 5, 20 and 10 with the
  // first and third indexed get record positions 1, 6 and 26, and index positions 1 and 6.
  int record_pos = 1, index_pos = 1;
  bool key_seen = false;
  for (const PaintedField& p : fields) {
    ScreenField f;
    f.attr[1] = static_cast<std::int16_t>(p.row);
    f.attr[2] = static_cast<std::int16_t>(p.column);
    f.attr[3] = static_cast<std::int16_t>(p.length);
    f.attr[4] = static_cast<std::int16_t>(p.label.size());
    if (p.length > 0) {
      f.attr[5] = static_cast<std::int16_t>(record_pos);
      record_pos += p.length;
      // The key gets an index position even when it is not marked as indexed.
      if (!key_seen || p.indexed) {
        f.attr[6] = 2;
        f.attr[11] = static_cast<std::int16_t>(index_pos);
        index_pos += p.length;
      }
      key_seen = true;
    }
    // These attributes have no counterpart in the painting and are carried through unchanged, for
    // labels as well, so that loading and saving a screen does not lose them.
    for (int k : {7, 8, 9, 10, 12}) f.attr[static_cast<std::size_t>(k)] = p.kept[static_cast<std::size_t>(k)];
    f.label = p.label;
    if (p.length > 0) {
      f.mask = p.mask;
      f.stmt = p.stmt;
    }
    out.push_back(std::move(f));
  }
  return out;
}

std::string screen_file_text(const std::vector<ScreenField>& fields) {
  // Items 1-16 of a field's first line are attributes 1-3 and 5-17.
  static constexpr int kItems[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  std::string text;
  for (const ScreenField& f : fields) {
    // Attribute 4, the label's length, is left out; the label itself follows on the same line.
    for (int k : kItems) text += std::to_string(f.attr[static_cast<std::size_t>(k)]) + ",";
    text += quoted_text(f.label) + "\r\n";
    text += quoted_text(f.mask) + "," + quoted_text(f.stmt) + "," + quoted_text(f.file) + "\r\n";
  }
  return text;
}

AdmRecord view_adm_record(char drive, std::string_view name, std::string_view access, std::string_view kind,
                          const std::vector<PaintedField>& fields, std::string_view description) {
  const std::string view = std::string(1, drive) + ":" + std::string(name);
  AdmRecord r;
  r.data_view = view;
  r.screen_view = view;
  r.access = std::string(access);
  r.kind = std::string(kind);
  const int key = key_field_index(fields);
  if (key >= 0) {
    std::string label = trim_right(fields[static_cast<std::size_t>(key)].label);
    // The colon goes before the cut to width, so "CUSTOMER NUMBER:" gives "CUSTOMER NUM".
    if (!label.empty() && label.back() == ':') label = trim_right(label.substr(0, label.size() - 1));
    r.key_name = label.substr(0, kKeyNameWidth);
    r.key_len = int16_bytes(static_cast<std::int16_t>(fields[static_cast<std::size_t>(key)].length));
  } else {
    // Without a key field the length is still set, to zero, and the key name is left as the record
    // starts out.
    r.key_len = int16_bytes(0);
  }
  r.description = std::string(description);
  return r;
}

std::vector<PaintedField> painted_fields_of(const std::vector<ScreenField>& fields) {
  std::vector<PaintedField> out;
  for (const ScreenField& s : fields) {
    PaintedField p;
    p.row = s.attr[1];
    p.column = s.attr[2];
    p.length = std::max<int>(0, s.attr[3]);
    p.label = s.label;
    if (p.length > 0) {
      p.mask = s.mask;
      p.stmt = s.stmt;
      // Being indexed is read from the index position. Record and index positions are not taken
      // over, because screen_fields counts them again, and a key written by it comes back as
      // indexed.
      p.indexed = s.attr[11] > 0;
    }
    for (int k : {7, 8, 9, 10, 12}) p.kept[static_cast<std::size_t>(k)] = s.attr[static_cast<std::size_t>(k)];
    out.push_back(std::move(p));
  }
  return out;
}

// The number of fields has to be within max_fields, which layout_problem tests. Table entries
// count from 1, and those beyond the new field_count keep their old contents.
void load_field_tables(CommonState& st, const std::vector<PaintedField>& fields) {
  const std::vector<ScreenField> sf = screen_fields(fields);
  st.field_count = static_cast<std::int16_t>(sf.size());
  for (std::size_t i = 0; i < sf.size(); ++i) {
    const int f = static_cast<int>(i) + 1;
    for (int k = 1; k <= 17; ++k) st.field_attr(k, f) = sf[i].attr[static_cast<std::size_t>(k)];
    st.field_label(f) = sf[i].label;
    st.field_mask(f) = sf[i].mask;
    st.field_stmt(f) = sf[i].stmt;
    // The entry may still hold the file of a view loaded before, so it is emptied and not just
    // passed over.
    st.field_file(f).clear();
  }
}

}  // namespace zel
