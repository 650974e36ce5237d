#include "shared/lookup/lookup_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "shared/state/convert.h"
#include "shared/screen/help_viewer.h"
#include "shared/state/host.h"
#include "shared/screen/line_editor.h"
#include "shared/lookup/lookup_rows.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

// The builder's files: the other view's screen and control files one after
// the other, its index on a slot of its own so that the view's own index
// (slot 1) is never touched.
constexpr int kTextSlot = 4;
constexpr int kIndexSlot = 16;
constexpr std::size_t kGroupLine = 120;
constexpr int kMaxGroups = 32767;

std::string trimmed_right(std::string_view s) {
  const auto e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// A group-line column of five characters: blank or digits.
int column_value(std::string_view line, std::size_t at) {
  const double v = text_value(line.substr(at, 5));
  if (!(v >= 0 && v <= 32767) || v != std::floor(v)) return -1;
  return static_cast<int>(v);
}

// What the other view's screen file gives one definition.
struct OtherScreen {
  int index_len = 0;   // total length of its indexed fields
  int record_len = 0;  // total length of its fields
  int key_pos = 0;     // position of the key field in the index text
  int key_field_len = 0;
};

// Why a definition could not be loaded; its message is shown already.
enum class Load { loaded, failed };

class TableBuilder {
 public:
  explicit TableBuilder(Host& host) : host_(host), st_(host.state()) {}

  int run();

 private:
  Load build(int k);
  // Reads a screen file of the lookup file: with `index_part` its index
  // text and the key's place in it, with `record_part` its record length
  // and the places of the copy fields.
  Load read_screen(int k, const std::string& file, OtherScreen& out, bool index_part, bool record_part);
  // The entries lie back to back in `entries`, each `width` bytes.
  bool read_entries(int k, const std::string& ctl, const std::string& ind, const LookupControl& c,
                    const OtherScreen& screen, std::string& entries);
  void place(int f, int width, const std::string& entries);
  int ask_to_continue();

  Load fail(int f, const std::string& message) {
    show_message(host_, message);
    st_.stmt_desc(3, 2, f) = lookup_state::kNone;
    return Load::failed;
  }

  Host& host_;
  CommonState& st_;
  int next_column_ = 1;
};

Load TableBuilder::read_screen(int k, const std::string& file, OtherScreen& out, bool index_part, bool record_part) {
  FileSlots& files = host_.files();
  const int f = std::abs(st_.lookup_file(k, 1));
  const std::string& key_name = st_.lookup_name(k, 1);
  const int copies = record_part ? st_.lookup_file(k, 4) : 0;
  std::vector<bool> found(static_cast<std::size_t>(copies) + 1, false);
  const auto unreadable = [&] {
    files.close(kTextSlot);
    return fail(f, "27-CANNOT READ LOOKUP SCREEN " + file);
  };
  if (files.open_input(kTextSlot, name_in_data_dir(st_, file + ".SCR")) != FileError::none) return unreadable();
  ScreenField field;
  bool indexed_seen = false;
  for (;;) {
    const FieldRead r = read_screen_field(files, kTextSlot, field);
    if (r == FieldRead::end) break;
    if (r == FieldRead::damaged) return unreadable();
    const int len = field.attr[3];
    if (len <= 0) continue;
    const int record_pos = out.record_len + 1;
    out.record_len += len;
    // The first field with a length is indexed at position 1 when no
    // indexed field came before it.
    const bool indexed = field.attr[11] > 0 || !indexed_seen;
    if (indexed && index_part) {
      indexed_seen = true;
      const int index_pos = out.index_len + 1;
      out.index_len += len;
      if (out.key_pos == 0 && field.label.substr(0, key_name.size()) == key_name) {
        out.key_pos = index_pos;
        out.key_field_len = len;
      }
    }
    for (int j = 1; j <= copies; ++j) {
      const std::string& name = st_.lookup_name(k, 2 + j);
      if (found[static_cast<std::size_t>(j)] || name.size() > field.label.size() || !field.label.starts_with(name)) continue;
      found[static_cast<std::size_t>(j)] = true;
      st_.lookup_map(j, k, 3) = static_cast<std::int16_t>(record_pos);
      if (len < st_.lookup_map(j, k, 2)) st_.lookup_map(j, k, 2) = static_cast<std::int16_t>(len);
    }
  }
  files.close(kTextSlot);
  for (int j = 1; j <= copies; ++j) {
    if (found[static_cast<std::size_t>(j)]) continue;
    show_message(host_, " 27- CANNOT FIND " + st_.lookup_name(k, 2 + j) + " IN FILE " + file);
    return unreadable();
  }
  if (out.record_len > INT16_MAX || out.index_len > INT16_MAX) return unreadable();
  if (index_part) {
    st_.lookup_info(k, 1) = static_cast<std::int16_t>(out.index_len);
    st_.lookup_file(k, 3) = static_cast<std::int16_t>(out.key_pos);
  }
  if (record_part) st_.lookup_info(k, 2) = static_cast<std::int16_t>(out.record_len);
  return Load::loaded;
}

// The entries of the other index in chain order: id and key text, for the
// ids between 1 and last_id. False when the control file's group table or
// the index does not hold together.
bool TableBuilder::read_entries(int k, const std::string& ctl, const std::string& ind, const LookupControl& c,
                                const OtherScreen& screen, std::string& entries) {
  FileSlots& files = host_.files();
  const int key_len = st_.lookup_file(k, 2) - 2;
  const int slot_width = screen.index_len + 2;
  const int block_bytes = 2 * st_.block_words;
  const int per_block = slot_width > 0 ? block_bytes / slot_width : 0;
  const int groups = c.group_count;
  if (per_block < 1 || groups < 1 || groups > kMaxGroups || c.group_capacity < 1) return false;
  const int blocks_per_group = (c.group_capacity + per_block - 1) / per_block;

  // The group table.
  std::vector<int> first(static_cast<std::size_t>(groups) + 1), count(first.size()), next(first.size());
  if (files.open_input(kTextSlot, name_in_data_dir(st_, ctl)) != FileError::none) return false;
  std::string line;
  bool sound = files.read_line(kTextSlot, line) == FileError::none;  // the header, read before
  for (int g = 1; sound && g <= groups; ++g) {
    if ((g - 1) % 5 == 0) {
      sound = files.read_line(kTextSlot, line) == FileError::none;
      line.resize(kGroupLine, ' ');
    }
    const std::size_t p = static_cast<std::size_t>(24 * ((g - 1) % 5));
    first[static_cast<std::size_t>(g)] = column_value(line, p);
    count[static_cast<std::size_t>(g)] = column_value(line, p + 5);
    next[static_cast<std::size_t>(g)] = column_value(line, p + 10);
    sound = sound && first[static_cast<std::size_t>(g)] >= 1 && count[static_cast<std::size_t>(g)] >= 0 &&
            count[static_cast<std::size_t>(g)] <= c.group_capacity && next[static_cast<std::size_t>(g)] >= 0 &&
            next[static_cast<std::size_t>(g)] <= groups;
  }
  files.close(kTextSlot);
  if (!sound) return false;

  // The groups along the chain, each group's blocks read once.
  if (files.open_random(kIndexSlot, name_in_data_dir(st_, ind), block_bytes, false) != FileError::none) return false;
  std::vector<bool> visited(first.size(), false);
  entries.clear();
  entries.reserve(static_cast<std::size_t>(std::max(c.last_id, 0)) * static_cast<std::size_t>(key_len + 2));
  const auto key_at = static_cast<std::size_t>(2 + screen.key_pos - 1);
  for (int g = 1; g != 0 && sound; g = next[static_cast<std::size_t>(g)]) {
    if (visited[static_cast<std::size_t>(g)]) {
      sound = false;
      break;
    }
    visited[static_cast<std::size_t>(g)] = true;
    const int n = count[static_cast<std::size_t>(g)];
    for (int b = 0; b * per_block < n && sound; ++b) {
      if (b >= blocks_per_group || files.get(kIndexSlot, first[static_cast<std::size_t>(g)] + b) != FileError::none) {
        sound = false;
        break;
      }
      const std::string& block = files.buffer(kIndexSlot);
      for (int s = 0; s < per_block && b * per_block + s < n; ++s) {
        const std::string_view slot = std::string_view(block).substr(static_cast<std::size_t>(s * slot_width),
                                                                     static_cast<std::size_t>(slot_width));
        const std::int16_t id = bytes_int16(slot.substr(0, 2));
        if (id < 1 || id > c.last_id) continue;
        entries += slot.substr(0, 2);
        entries += slot.substr(key_at, static_cast<std::size_t>(key_len));
      }
    }
  }
  files.close(kIndexSlot);
  return sound;
}

// Appends the entries as bands from the next free column: row r of band b
// holds entry b x lookup_last + r; the unfinished last band is blank below.
void TableBuilder::place(int f, int width, const std::string& entries) {
  const int rows = st_.lookup_last;
  const int n = static_cast<int>(entries.size() / static_cast<std::size_t>(width));
  const int bands = (n + rows - 1) / rows;
  const std::string blank(static_cast<std::size_t>(width), ' ');
  for (int r = 1; r <= rows; ++r) {
    std::string& row = st_.lookup_text(r);
    row.resize(static_cast<std::size_t>(next_column_ - 1), ' ');
    for (int b = 0; b < bands; ++b) {
      const int i = b * rows + r - 1;
      if (i < n) row.append(entries, static_cast<std::size_t>(i) * static_cast<std::size_t>(width), static_cast<std::size_t>(width));
      else row += blank;
    }
  }
  st_.stmt_desc(1, 1, f) = static_cast<std::int16_t>(next_column_);
  st_.stmt_desc(1, 2, f) = static_cast<std::int16_t>(next_column_ + (bands - 1) * width);
  st_.stmt_desc(2, 1, f) = static_cast<std::int16_t>(width);
  st_.stmt_desc(2, 2, f) = static_cast<std::int16_t>(n - (bands - 1) * rows);
  st_.stmt_desc(3, 2, f) = lookup_state::kLoaded;
  next_column_ += bands * width;
}

Load TableBuilder::build(int k) {
  const int f = std::abs(st_.lookup_file(k, 1));
  const std::string file = trimmed_right(st_.lookup_name(k, 2));
  const bool alternate = st_.lookup_file(k, 1) < 0;
  const int width = st_.lookup_file(k, 2);

  // An alternate screen gives the index; its records are its master's.
  OtherScreen screen;
  const std::string data = trimmed_right(st_.lookup_name(k, lookup_data_column(st_)));
  if (!alternate || data.empty() || data == file) {
    if (read_screen(k, file, screen, true, true) != Load::loaded) return Load::failed;
  } else {
    if (read_screen(k, file, screen, true, false) != Load::loaded) return Load::failed;
    OtherScreen master;
    if (read_screen(k, data, master, false, true) != Load::loaded) return Load::failed;
  }

  // The same key in the same file shares the bands of an earlier definition.
  for (int j = 1; j < k; ++j) {
    if (st_.lookup_name(j, 2) != st_.lookup_name(k, 2) || st_.lookup_name(j, 1) != st_.lookup_name(k, 1)) continue;
    const int g = std::abs(st_.lookup_file(j, 1));
    for (int a = 1; a <= 3; ++a)
      for (int s = 1; s <= 2; ++s) st_.stmt_desc(a, s, f) = st_.stmt_desc(a, s, g);
    st_.stmt_desc(3, 1, f) = 0;
    return st_.stmt_desc(3, 2, f) == lookup_state::kLoaded ? Load::loaded : Load::failed;
  }

  const std::string ctl = file + (alternate ? ".CTS" : ".CTL");
  const std::string ind = file + (alternate ? ".INS" : ".IND");
  const LookupControl c = read_lookup_control(host_, ctl);
  const int key_len = width - 2;
  // The key must be the file's key and lie inside its index text.
  if (!c.read || c.next_id <= 1 || c.key_len != key_len || screen.key_pos == 0 || screen.key_field_len != key_len ||
      c.last_id != c.next_id - 1)
    return fail(f, "28-" + file + " IS EMPTY OR INCORRECT LOOKUP");

  std::string entries;
  if (!read_entries(k, ctl, ind, c, screen, entries)) {
    show_cannot_read(host_, ctl);
    st_.stmt_desc(3, 2, f) = lookup_state::kNone;
    return Load::failed;
  }
  if (entries.empty()) return fail(f, "28-" + file + " IS EMPTY OR INCORRECT LOOKUP");
  // A table too small for every key would refuse the keys left out.
  const long count = static_cast<long>(entries.size()) / width;
  const long bands = (count + st_.lookup_last - 1) / st_.lookup_last;
  if (next_column_ - 1 + bands * width > st_.lookup_space || st_.lookup_last > st_.lookup_text.upper())
    return fail(f, "29-LOOKUP TABLE IS FULL " + file + "- IGNORED");
  place(f, width, entries);
  return Load::loaded;
}

// The question after message 30: 0 go on, 1 reject the view, 2 cancelled,
// 3 help was shown (the reports begin again).
int TableBuilder::ask_to_continue() {
  Screen& scr = host_.screen();
  for (;;) {
    scr.set_colour(7, 0);
    scr.locate(st_.msg_row + 1, st_.win_col);
    scr.print("DO YOU WANT TO CONTINUE ? (Y/N)");
    const KeyAnswer a = get_key(host_);
    if (a.key_code == key_code::kF1 || a.key_code == key_code::kF2) return 2;
    if (a.key_code == key_code::kF3) host_.start(st_.pgm_path + "ZELTOP");
    if (a.key_code == 8 && st_.help_available > 0) {
      show_help(host_, "1.04.7");
      draw_frame(host_);
      return 3;
    }
    if (a.ch == 'Y' || a.ch == 'y') return 0;
    if (a.ch == 'N' || a.ch == 'n') return 1;
  }
}

int TableBuilder::run() {
  const int rows = std::min<int>(st_.lookup_last, st_.lookup_text.upper());
  for (int r = 1; r <= rows; ++r) st_.lookup_text(r).clear();
  for (int k = 1; k <= st_.lookup_count; ++k) {
    const int f = std::abs(st_.lookup_file(k, 1));
    st_.stmt_desc(3, 2, f) = 0;
    build(k);
  }
  for (int k = 1; k <= st_.lookup_count; ++k) {
    const int f = std::abs(st_.lookup_file(k, 1));
    if (st_.stmt_desc(3, 2, f) == lookup_state::kLoaded) continue;
    st_.stmt_desc(3, 2, f) = lookup_state::kNone;
    clear_message_area(host_);
    host_.screen().print("30-LOOKUP_EDIT CANNOT BE PERFORMED ON FIELD " + st_.field_label(f));
    switch (ask_to_continue()) {
      case 0: break;
      case 1: return 1;
      case 2: return 2;
      default: k = 0; break;  // after help, from the first definition again
    }
  }
  return 0;
}

}  // namespace

int build_lookup_tables(Host& host) { return TableBuilder(host).run(); }

LookupControl read_lookup_control(Host& host, std::string_view stored) {
  FileSlots& files = host.files();
  LookupControl c;
  if (files.open_input(kTextSlot, name_in_data_dir(host.state(), stored)) != FileError::none) return c;
  std::string line;
  const bool got = files.read_line(kTextSlot, line) == FileError::none;
  files.close(kTextSlot);
  if (!got) return c;
  std::int16_t v[6] = {};
  std::size_t n = 0, p = 0;
  while (n < 6) {
    while (p < line.size() && (line[p] == ' ' || line[p] == ',')) ++p;
    if (p >= line.size()) break;
    const std::size_t start = p;
    while (p < line.size() && line[p] != ' ' && line[p] != ',') ++p;
    if (!int_item_value(std::string_view(line).substr(start, p - start), v[n])) return c;
    ++n;
  }
  if (n < 6) return c;
  c.read = true;
  c.key_len = v[0];
  c.last_id = v[1];
  c.group_count = v[2];
  c.group_capacity = v[3];
  c.next_id = v[4];
  c.record_count = v[5];
  return c;
}

}  // namespace zel
