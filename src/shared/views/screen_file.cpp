/*
 * Builds the drive-prefixed names of a view's files and turns the text of a screen file into field
 * attributes and texts. read_screen_field takes one field at a time, passing its numbers through
 * int_item_value, and tells a whole field from a normal end or damage. From there
 * store_screen_field copies a field into the tables of CommonState, where set_master_positions
 * lays out fields 1..field_count, while read_master_fields reads and lays out a private list
 * without touching CommonState. The two layouts follow the same position rule, so a change to one
 * belongs in the other.
 */
#include "shared/views/screen_file.h"

#include <cmath>
#include <limits>

#include "platform/drives.h"
#include "shared/state/common_state.h"

namespace zel {

bool valid_view_name(std::string_view name) {
  // A colon is refused because bare_name takes one in second place for the end of a drive prefix.
  return !name.empty() && name.size() <= 8 && name.find('.') == std::string_view::npos &&
         name.find(':') == std::string_view::npos && valid_file_name(name);
}

std::string name_in_data_dir(const CommonState& state, std::string_view stored) {
  // Too short to hold a drive and colon, so the name comes back unchanged, without data_dir.
  if (stored.size() < 2) return std::string(stored);
  std::string out(stored.substr(0, 2));
  out += state.data_dir;
  out += stored.substr(2);
  return out;
}

std::string without_extension(std::string_view stored) {
  // A name shorter than four characters gives an empty result.
  return std::string(stored.substr(0, stored.size() >= 4 ? stored.size() - 4 : 0));
}

std::string bare_name(std::string_view stored) {
  const std::string name = without_extension(stored);
  return name.size() > 2 && name[1] == ':' ? name.substr(2) : name;
}

std::string name_to_blank(std::string_view field) {
  return std::string(field.substr(0, field.find(' ')));
}

bool same_stored_name(std::string_view a, std::string_view b) {
  return a.size() > 2 && b.size() > 2 && a.substr(2) == b.substr(2);
}

char view_drive(const CommonState& state, char chosen) {
  if (!state.data_drive.empty() && state.data_drive[0] != ' ') return state.data_drive[0];
  return chosen;
}

void set_view_names(CommonState& state, char drive, std::string_view view) {
  std::string base = std::string(1, drive) + ":" + std::string(view);
  state.dat_name = base + ".DAT";
  state.ind_name = base + ".IND";
  state.scr_name = base + ".SCR";
  state.ctl_name = base + ".CTL";
}

// scr_name is left alone, so an alternate screen keeps its own screen file while the other three
// names point to its master.
void set_data_names(CommonState& state, std::string_view data_view) {
  std::string base = name_to_blank(data_view);
  state.dat_name = base + ".DAT";
  state.ind_name = base + ".IND";
  state.ctl_name = base + ".CTL";
}

bool int_item_value(std::string_view item, std::int16_t& out) {
  std::size_t i = 0;
  while (i < item.size() && item[i] == ' ') ++i;
  std::size_t end = item.size();
  while (end > i && item[end - 1] == ' ') --end;
  item = item.substr(i, end - i);
  if (item.empty()) {
    out = 0;
    return true;
  }
  std::size_t p = 0;
  bool negative = false;
  if (item[p] == '+' || item[p] == '-') negative = item[p++] == '-';
  double value = 0, scale = 0;
  bool digits = false;
  // scale doubles as the mark that a point was seen: 0 before it, then 1, 0.1 and so on. A second
  // point therefore matches no branch but the last and fails.
  for (; p < item.size(); ++p) {
    char c = item[p];
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        scale /= 10;
        value += (c - '0') * scale;
      }
      // Stopping here keeps a long run of digits from growing past what lround can return.
      if (value > 1e6) return false;
    } else {
      return false;
    }
  }
  // Catches a lone sign or point, which the loop lets through.
  if (!digits) return false;
  // Halves round away from zero: "-12.5" gives -13. On failure out keeps its former value.
  long n = std::lround(negative ? -value : value);
  if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
    return false;
  out = static_cast<std::int16_t>(n);
  return true;
}

namespace {

// The attribute that item i (1..16) of a field's first line goes to:
// items 1-3 are attributes 1-3, items 4-16 attributes 5-17 (attribute 4,
// the label length, is not stored).
constexpr int attr_of_item(int item) { return item <= 3 ? item : item + 1; }

}  // namespace

FieldRead read_screen_field(FileSlots& files, int slot, ScreenField& out) {
  out = ScreenField{};
  std::string item;
  for (int i = 1; i <= 16; ++i) {
    // Only a failed read of the very first item counts as the end of the list; an unreadable
    // number there is already damage.
    if (files.read_item(slot, item) != FileError::none) return i == 1 ? FieldRead::end : FieldRead::damaged;
    if (!int_item_value(item, out.attr[static_cast<std::size_t>(attr_of_item(i))])) return FieldRead::damaged;
  }
  // A negative length would place the field before the start of its record.
  if (out.attr[3] < 0) return FieldRead::damaged;
  Text* texts[] = {&out.label, &out.mask, &out.stmt, &out.file};
  for (Text* t : texts)
    if (files.read_item(slot, *t) != FileError::none) return FieldRead::damaged;
  // The label length is taken from the label itself, capped so that it fits 16 bits.
  out.attr[4] = static_cast<std::int16_t>(std::min<std::size_t>(out.label.size(), 32767));
  return FieldRead::field;
}

void store_screen_field(CommonState& state, int f, const ScreenField& field, bool with_texts) {
  // Without with_texts, the mask, stmt and file already in the tables for field f stay as they
  // were.
  for (int k = 1; k <= 17; ++k) state.field_attr(k, f) = field.attr[static_cast<std::size_t>(k)];
  state.field_label(f) = field.label;
  if (with_texts) {
    state.field_mask(f) = field.mask;
    state.field_stmt(f) = field.stmt;
    state.field_file(f) = field.file;
  }
}

int screen_file_slot(const CommonState& state) { return state.state_code >= 9 ? 4 : 2; }

// Positions count from 1. With lengths 5, 0, 3, 4 and only the last field marked as indexed, the
// record positions become 1, 0, 6, 9, fields 1 and 4 get index positions 1 and 6, and the result
// is 12 and 9. Only whether a stored index position is above 0 matters, not its value, so a second
// run changes nothing.
ViewLengths set_master_positions(CommonState& state) {
  int record_pos = 1;
  int index_pos = 1;
  bool indexed_seen = false;
  for (int f = 1; f <= state.field_count; ++f) {
    const int len = state.field_attr(3, f);
    if (len <= 0) {
      state.field_attr(5, f) = 0;
      continue;
    }
    if (!indexed_seen || state.field_attr(11, f) > 0) {
      indexed_seen = true;
      state.field_attr(11, f) = static_cast<std::int16_t>(index_pos);
      state.field_attr(6, f) = 2;
      index_pos += len;
    }
    state.field_attr(5, f) = static_cast<std::int16_t>(record_pos);
    record_pos += len;
  }
  return ViewLengths{record_pos - 1, index_pos - 1};
}

MasterFields read_master_fields(FileSlots& files, int slot) {
  MasterFields out;
  int record_pos = 1;
  int index_pos = 1;
  bool indexed_seen = false;
  ScreenField field;
  for (;;) {
    out.end = read_screen_field(files, slot, field);
    if (out.end != FieldRead::field) break;
    const int len = field.attr[3];
    if (len <= 0) {
      // A field without length takes no room but is still added to the list, since its place there
      // is its field number.
      field.attr[5] = 0;
      field.attr[11] = 0;
    } else {
      if (!indexed_seen || field.attr[11] > 0) {
        indexed_seen = true;
        field.attr[11] = static_cast<std::int16_t>(index_pos);
        field.attr[6] = 2;
        index_pos += len;
      }
      field.attr[5] = static_cast<std::int16_t>(record_pos);
      record_pos += len;
    }
    out.fields.push_back(field);
  }
  out.lengths = ViewLengths{record_pos - 1, index_pos - 1};
  return out;
}

}  // namespace zel
