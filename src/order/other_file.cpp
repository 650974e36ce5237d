/*
 * Opens a second data file for reading only and delivers its records by their position in key
 * order. Opening loads the screen fields, lengths, control header and group table into the common
 * state, so a caller who needs the current view must save that state first. Reading walks the
 * chain of index groups to the entry at a position, takes the record number from it and cuts the
 * record into field values. Searching walks the same chain and returns a position for the read.
 * One index group at a time is kept in memory, and both paths share it.
 */
#include "order/other_file.h"

#include <algorithm>

#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"

namespace zel {
namespace {

constexpr int kDataSlot = view_slot::kControl;     // the browsed data file
constexpr int kIndexSlot = view_slot::kSecondary;  // the browsed index file

std::string trimmed(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// Exactly n characters, cut or filled with blanks, so that values of different lengths compare
// evenly: "AB" with n = 4 gives "AB  ".
std::string head(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// The fields of a screen file, read whole on slot 4; false when the file
// cannot be opened or is damaged part-way.
enum class ScreenRead { read, missing, damaged };
// Borrows the data slot, so it must run before the data file is opened there. Only a regular end
// of the fields counts as read; after damage the fields read so far remain in the list.
ScreenRead read_screen(Host& host, std::string_view scr_name, std::vector<ScreenField>& out) {
  FileSlots& files = host.files();
  out.clear();
  if (files.open_input(kDataSlot, name_in_data_dir(host.state(), scr_name)) != FileError::none) {
    files.close(kDataSlot);
    return ScreenRead::missing;
  }
  ScreenField field;
  FieldRead r;
  while ((r = read_screen_field(files, kDataSlot, field)) == FieldRead::field) out.push_back(field);
  files.close(kDataSlot);
  return r == FieldRead::end ? ScreenRead::read : ScreenRead::damaged;
}

}  // namespace

// Returns false so that a failed check in open can close the slots, show the message and leave in
// one statement. The message uses data_name_, which open sets before the first check.
bool OtherFile::refuse() {
  close();
  CommonState& st = host_.state();
  clear_message_area(host_);
  host_.screen().locate(st.msg_row + 1, st.win_col);
  host_.screen().print("56-" + data_name_ + " IS EMPTY OR INCOMPATIBLE WITH SCREEN FILE");
  pause(host_);
  return false;
}

// Forgetting the loaded group matters: group 1 of the next file would otherwise be taken for the
// one still in memory.
void OtherFile::close() {
  host_.files().close(kDataSlot);
  host_.files().close(kIndexSlot);
  open_ = false;
  loaded_ = 0;
}

bool OtherFile::read_fields(std::string_view scr_name) {
  CommonState& st = host_.state();
  std::vector<ScreenField> fields;
  const ScreenRead r = read_screen(host_, scr_name, fields);
  if (r == ScreenRead::missing) {
    show_message(host_, "74-" + std::string(scr_name) + " CANNOT BE FOUND");
    return false;
  }
  // More fields than max_fields would not fit the field tables, so the count is checked before
  // anything is stored.
  if (r == ScreenRead::damaged || fields.empty() || static_cast<int>(fields.size()) > st.max_fields) return refuse();
  st.field_count = static_cast<std::int16_t>(fields.size());
  for (int f = 1; f <= st.field_count; ++f)
    store_screen_field(st, f, fields[static_cast<std::size_t>(f - 1)], true);
  return true;
}

// The steps build on each other: the fields give the lengths, the lengths and the key field are
// checked against the control header, and the file sizes are checked last. A false return leaves
// the common state partly overwritten.
bool OtherFile::open(const FileChoice& choice) {
  close();
  CommonState& st = host_.state();
  st.scr_name = choice.scr_name;
  st.screen_kind = static_cast<std::int16_t>(choice.screen_kind == 1 ? 1 : 0);
  set_data_names(st, choice.screen_kind == 1 ? choice.data_view : without_extension(choice.scr_name));
  data_name_ = without_extension(st.dat_name);
  if (!read_fields(choice.scr_name)) return false;

  // The record and index lengths: a master's own, an alternate's from its
  // master's screen file (its fields keep the positions they were given).
  ViewLengths lengths;
  if (st.screen_kind == 0) {
    lengths = set_master_positions(st);
  } else {
    std::vector<ScreenField> master;
    if (read_screen(host_, data_name_ + ".SCR", master) != ScreenRead::read) return refuse();
    bool keyed = false;
    for (const ScreenField& m : master) {
      if (m.attr[3] <= 0) continue;
      lengths.record += m.attr[3];
      // The first field with a length is part of the index in any case, later ones only when
      // marked. Lengths 6, 20 and 4 with only the third marked give a record of 30 and an index
      // text of 10.
      if (!keyed || m.attr[11] > 0) lengths.index += m.attr[3];
      keyed = true;
    }
  }
  // The record length is stored in 16 bits, so a larger sum is refused before the cast.
  if (lengths.record < 1 || lengths.record > INT16_MAX) return refuse();
  st.dat_reclen = static_cast<std::int16_t>(lengths.record);
  st.ind_len = static_cast<float>(lengths.index);

  // The key field: the first field with a length, or the one named.
  key_field_ = 0;
  const std::string name = trimmed(choice.key_name);
  for (int f = 1; f <= st.field_count && key_field_ == 0; ++f) {
    if (st.field_attr(attr::kLength, f) <= 0) continue;
    if (name.empty()) {
      // A name ending in a colon must equal the whole label, so "NAME:" does not find "NAME 2:".
      // Without the colon the first 12 characters decide, which suits a name that filled the 12
      // places of the prompt.
      key_field_ = f;
    } else if (name.back() == ':' ? trimmed(st.field_label(f)) == name : head(st.field_label(f), 12) == head(name, 12)) {
      key_field_ = f;
    }
  }
  // A field without a place in the index text cannot be searched. The message names the field if
  // the user asked for one; otherwise the file is refused as a whole.
  if (key_field_ == 0 || st.field_attr(attr::kIndexPos, key_field_) <= 0) {
    if (!name.empty()) {
      show_message(host_, "67-" + name + " IS NOT AN INDEXED FIELD OF " + without_extension(choice.scr_name));
      return false;
    }
    return refuse();
  }
  key_pos_ = st.field_attr(attr::kIndexPos, key_field_);
  st.key_field = static_cast<std::int16_t>(key_field_);
  st.key_len = st.field_attr(attr::kLength, key_field_);
  // The key must end inside the index text: a key of length 6 at position 7 needs 7 - 1 + 6 = 12
  // characters.
  if (key_pos_ - 1 + st.key_len > static_cast<int>(st.ind_len)) return refuse();

  // The counters and the group table; the group lines are read with slot
  // 5 still closed, so that the check does not measure another index.
  st.loaded_group = 0;
  if (read_control_header(host_) != ControlHeader::read || st.next_id < 2) return refuse();
  if (st.ctl_key_len != st.key_len || st.group_capacity < 1) return refuse();
  // The state code is changed just for the reading of the group table and put back before the
  // result is tested, so a refusal also leaves the caller's code in place.
  const std::int16_t mode = st.state_code;
  st.state_code = 9;
  ViewFiles view(host_);
  const bool table = view.read_group_table();
  st.state_code = mode;
  if (!table) return refuse();

  FileSlots& files = host_.files();
  if (files.open_random(kIndexSlot, name_in_data_dir(st, st.ind_name), 2 * st.block_words, false) != FileError::none ||
      files.open_random(kDataSlot, name_in_data_dir(st, st.dat_name), st.dat_reclen, false) != FileError::none)
    return refuse();
  const IndexGeometry geo = index_geometry(st);
  // The geometry is tested first because the next test divides by its block size. The data file
  // must hold all records up to last_id: 50 records of 80 bytes need at least 4000 bytes.
  if (!geo.usable() || check_group_table(st, geo, files.length(kIndexSlot) / geo.block_bytes) != TableFault::none ||
      files.length(kDataSlot) < static_cast<long>(st.last_id) * st.dat_reclen)
    return refuse();
  records_ = st.last_id;
  // Nothing of this file is ever written.
  st.loaded_group = 0;
  st.group_dirty = 0;
  st.ctl_dirty = 0;
  st.browse_pos = 1;
  open_ = true;
  return true;
}

bool OtherFile::load_group(int g) {
  if (loaded_ == g) return true;
  const CommonState& st = host_.state();
  FileSlots& files = host_.files();
  const IndexGeometry geo = index_geometry(st);
  const int count = st.group_tab(2, g);
  // Element 0 is a filler, so that entries count from 1 like the positions.
  ids_.assign(1, 0);
  texts_.assign(1, Text());
  // Cleared before the first block is read, so that a group broken off by a read error is not
  // taken for loaded later.
  loaded_ = 0;
  long b = st.group_tab(1, g);
  // The entry count runs on across blocks: 23 entries at 10 to a block take three consecutive
  // blocks, the last one giving 3.
  for (int i = 1; i <= count; ++b) {
    if (files.get(kIndexSlot, b) != FileError::none) {
      show_cannot_read(host_, st.ind_name);
      return false;
    }
    const std::string& buf = files.buffer(kIndexSlot);
    for (int s = 1; s <= geo.slots_per_block && i <= count; ++s, ++i) {
      // A slot is a two-byte record number followed by the entry text. With a width of 20, slot 3
      // starts at byte 40.
      const std::size_t at = static_cast<std::size_t>((s - 1) * geo.slot_width);
      ids_.push_back(bytes_int16(std::string_view(buf).substr(at, 2)));
      texts_.push_back(buf.substr(at + 2, static_cast<std::size_t>(geo.text_len)));
    }
  }
  loaded_ = g;
  return true;
}

// The key part of an index entry, filled to the key length. An entry too short to reach the key
// gives blanks.
std::string OtherFile::entry_key(const Text& entry) const {
  const auto at = static_cast<std::size_t>(std::max(key_pos_, 1) - 1);
  return head(at < entry.size() ? std::string_view(entry).substr(at) : std::string_view(),
              static_cast<std::size_t>(std::max<int>(host_.state().key_len, 0)));
}

OtherFile::Read OtherFile::read(int position) {
  CommonState& st = host_.state();
  if (!open_ || position < 1) return Read::failed;
  int passed = 0;
  // The table was checked on opening: the chain from group 1 reaches every
  // group once.
  for (int g = 1, steps = 0; g != 0 && steps < st.group_count; g = st.group_tab(3, g), ++steps) {
    const int count = st.group_tab(2, g);
    // Whole groups are passed by their counts without being loaded. With groups of 10 and 8
    // entries, position 13 passes the first and is entry 3 of the second.
    if (passed + count < position) {
      passed += count;
      continue;
    }
    if (!load_group(g)) return Read::failed;
    const int id = ids_[static_cast<std::size_t>(position - passed)];
    // The number comes from the index and is used as a record number below, so it is held to 1
    // through last_id first.
    if (id < 1 || id > st.last_id) {
      show_message(host_, "36-" + int_print(position) + int_print(id) + " BAD DATA");
      return Read::bad_data;
    }
    if (host_.files().get(kDataSlot, id) != FileError::none) {
      show_cannot_read(host_, st.dat_name);
      return Read::failed;
    }
    st.other_rec = host_.files().buffer(kDataSlot);
    for (int f = 1; f <= st.field_count; ++f) {
      const int pos = st.field_attr(attr::kRecordPos, f), len = st.field_attr(attr::kLength, f);
      const auto at = static_cast<std::size_t>(std::max(pos, 1) - 1);
      // A field that starts outside the record is emptied; one that is cut off by its end is
      // filled with blanks to its length.
      if (pos < 1 || len <= 0 || at >= st.other_rec.size())
        st.field_value(f).clear();
      else
        st.field_value(f) = head(std::string_view(st.other_rec).substr(at), static_cast<std::size_t>(len));
    }
    st.browse_pos = static_cast<std::int16_t>(position + 1);
    return Read::record;
  }
  return Read::past_end;
}

// Gives the position of the first entry whose key begins with the given text, or 0 when there is
// none, the text is empty or a group cannot be read.
int OtherFile::search(std::string_view key) {
  const CommonState& st = host_.state();
  if (!open_ || key.empty()) return 0;
  // Groups follow the order of the key at the start of the entry text; a
  // key further in is searched entry by entry.
  const bool ordered = key_pos_ == 1;
  const std::size_t m = std::min<std::size_t>(key.size(), 9);
  int passed = 0;
  for (int g = 1, steps = 0; g != 0 && steps < st.group_count; g = st.group_tab(3, g), ++steps) {
    const int count = st.group_tab(2, g);
    // Skipping relies on the group key being the highest in its group. For "SM" a group ending in
    // "RYAN" is passed, one ending in "SNOW" is searched. At most 9 characters are compared, and a
    // tie is searched too.
    if (ordered && head(st.group_key(g), m) < std::string(key.substr(0, m))) {
      passed += count;
      continue;
    }
    if (!load_group(g)) return 0;
    for (int i = 1; i <= count; ++i) {
      const std::string k = entry_key(texts_[static_cast<std::size_t>(i)]);
      if (k.compare(0, key.size(), key) == 0) return passed + i;
      // Must follow the match test, since "SMITH" is also greater than "SM". In key order a
      // greater key that does not match means that no later one will.
      if (ordered && k > std::string(key)) return 0;
    }
    passed += count;
  }
  return 0;
}

}  // namespace zel
