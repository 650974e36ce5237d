/*
 * Reads, checks and changes the files of a view: an index of fixed-size blocks gathered into
 * groups of entries, a file of data records, and a control file whose table gives each group's
 * first block, entry count, successor and key. One group at a time lies in the common state;
 * load_group writes a changed one back before it reads another. While a change is in the making,
 * reads take the blocks it holds before those on disk, and log lines are gathered instead of
 * written. The control file is replaced as a whole, after the index and data it describes. The
 * state may change between calls, so the methods that work on blocks compute the geometry anew,
 * and verify keeps its verdict in fault_.
 */
#include "shared/views/view_files.h"

#include "platform/key_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr int kGroupLine = 120;  // five group entries of 24 characters
// First blocks are kept in 16-bit table cells; the last block of a group may not pass this number
// either.
constexpr int kHighestBlock = 32767;

// A 5-column number of a group line; anything that is not a 16-bit whole
// number reads as -1, which no table field accepts.
std::int16_t column_number(std::string_view line, std::size_t at) {
  // The range test is negated so that a NaN fails it too. 12.5 differs from its floor 12 and gives
  // -1; 40000 is out of range and gives -1 as well.
  double v = text_value(line.substr(at, 5));
  if (!(v >= -32768 && v <= 32767) || v != std::floor(v)) return -1;
  return static_cast<std::int16_t>(v);
}

// Counts the numbers (runs of characters other than blanks and commas) in
// a header line.
int count_numbers(std::string_view line) {
  // A number is counted at its first character, where `in` is still false: "12, 7  30" gives 3.
  int n = 0;
  bool in = false;
  for (char c : line) {
    bool sep = c == ' ' || c == ',' || c == '\t';
    if (!sep && !in) ++n;
    in = !sep;
  }
  return n;
}

}  // namespace

void show_cannot_read(Host& host, std::string_view stored) {
  show_message(host, "06-CANNOT READ " + without_extension(stored) + " FROM DRIVE " + std::string(stored.substr(0, 2)));
}

void show_cannot_store(Host& host, std::string_view stored) {
  show_message(host, "05-CANNOT STORE " + without_extension(stored) + " IN DRIVE " + std::string(stored.substr(0, 2)));
}

// A slot is a two-byte id and the entry's text. With ind_len 30, block_words 128 and
// group_capacity 20, a slot has 32 bytes, a block 256 bytes and 8 slots, and a group takes (20 +
// 7) / 8 = 3 blocks. The tests before each division keep zero lengths and zero slots out of it.
IndexGeometry index_geometry(const CommonState& st) {
  IndexGeometry g;
  if (std::isfinite(st.ind_len) && st.ind_len > 0 && st.ind_len < 32768)
    g.text_len = static_cast<int>(std::lround(st.ind_len));
  g.slot_width = g.text_len + 2;
  g.block_bytes = 2 * std::max<int>(st.block_words, 0);
  if (g.text_len > 0) g.slots_per_block = g.block_bytes / g.slot_width;
  if (g.slots_per_block > 0 && st.group_capacity > 0)
    g.blocks_per_group = (st.group_capacity + g.slots_per_block - 1) / g.slots_per_block;
  return g;
}

const char* describe(TableFault fault) {
  switch (fault) {
    case TableFault::none: return "sound";
    case TableFault::geometry: return "no entry fits a block";
    case TableFault::capacity: return "group capacity out of range";
    case TableFault::group_count: return "group count out of range";
    case TableFault::counters: return "counters disagree";
    case TableFault::first_block: return "first block out of range";
    case TableFault::entry_count: return "entry count out of range";
    case TableFault::next_group: return "next group out of range";
    case TableFault::chain: return "chain loops or misses a group";
    case TableFault::overlap: return "groups share blocks";
    case TableFault::beyond_file: return "entries past the end of the index file";
    case TableFault::loaded_group: return "loaded group disagrees with the table";
  }
  return "unknown";
}

// Returns the first fault found, and the order of the tests matters: the group count is bounded
// before table cells are read, and the next pointers before the chain is walked. A negative
// blocks_in_file means the length is not known and leaves out the last test.
TableFault check_group_table(const CommonState& st, const IndexGeometry& geo, long blocks_in_file) {
  if (!geo.usable()) return TableFault::geometry;
  const int cap = st.group_capacity;
  // read_group fills entry_id and entry_text up to a group's count, so the capacity may not exceed
  // either array.
  if (cap < 2 || cap > st.entry_id.upper() || cap > st.entry_text.upper()) return TableFault::capacity;
  const int gc = st.group_count;
  if (gc < 0 || gc > st.group_tab.upper(1) || gc > st.group_key.upper()) return TableFault::group_count;
  if (st.last_id > 0 && gc == 0) return TableFault::group_count;
  const bool rebuilding = st.ctl_dirty == 2;  // ids come from elsewhere while an index is rebuilt
  if (!rebuilding && (st.last_id < 0 || st.next_id != st.last_id + 1)) return TableFault::counters;

  long sum = 0;
  for (int g = 1; g <= gc; ++g) {
    const int first = st.group_tab(1, g), count = st.group_tab(2, g), next = st.group_tab(3, g);
    if (first < 1 || first + geo.blocks_per_group - 1 > kHighestBlock) return TableFault::first_block;
    // An empty group is accepted only when it is the single one.
    if (count < 0 || count > cap || (count == 0 && gc > 1)) return TableFault::entry_count;
    if (next < 0 || next > gc) return TableFault::next_group;
    sum += count;
  }
  // Each id is indexed once, so the counts add up to last_id: groups of 8, 7 and 5 entries need
  // last_id 20.
  if (!rebuilding && sum != st.last_id) return TableFault::counters;

  if (gc > 0) {
    // Next pointers were found to lie in 0 .. gc above, so they can index `seen`. Coming to a
    // group twice is a loop; too few steps means a group is out of reach: with next pointers 2, 0,
    // 0 the walk takes two steps and misses group 3.
    std::vector<char> seen(static_cast<std::size_t>(gc) + 1, 0);
    int steps = 0;
    for (int g = 1; g != 0; g = st.group_tab(3, g)) {
      if (seen[static_cast<std::size_t>(g)]) return TableFault::chain;
      seen[static_cast<std::size_t>(g)] = 1;
      ++steps;
    }
    if (steps != gc) return TableFault::chain;
  }

  std::vector<int> firsts;
  firsts.reserve(static_cast<std::size_t>(gc));
  for (int g = 1; g <= gc; ++g) firsts.push_back(st.group_tab(1, g));
  std::sort(firsts.begin(), firsts.end());
  // A group owns its full run of blocks even when few are in use. Once sorted, comparing
  // neighbours is enough: with 3 blocks per group, first blocks 1 and 4 fit, 1 and 3 overlap.
  for (std::size_t k = 1; k < firsts.size(); ++k)
    if (firsts[k - 1] + geo.blocks_per_group > firsts[k]) return TableFault::overlap;

  // 0 stands for no loaded group, -1 for a first group that is in memory but not yet on disk.
  const int lg = st.loaded_group;
  if (lg < -1 || lg > gc) return TableFault::loaded_group;
  if (lg > 0 && st.loaded_count != st.group_tab(2, lg)) return TableFault::loaded_group;

  if (blocks_in_file >= 0) {
    for (int g = 1; g <= gc; ++g) {
      // A changed group in memory may not have reached its blocks yet.
      if ((g == lg && st.group_dirty == 1) || (lg == -1 && g == 1)) continue;
      // Only blocks with entries must lie in the file: 9 entries at 8 per block need 2, even if
      // the group has room for 3.
      const int used = (st.group_tab(2, g) + geo.slots_per_block - 1) / geo.slots_per_block;
      if (used > 0 && st.group_tab(1, g) + used - 1 > blocks_in_file) return TableFault::beyond_file;
    }
  }
  return TableFault::none;
}

// A fault shows no message here; it stays in fault_ until ensure_sound or the caller asks.
ViewFiles::ViewFiles(Host& host) : host_(host) {
  compute_geometry();
  verify();
}

// A change still in the making is taken back, not committed, when the object goes; the log is
// flushed after that.
ViewFiles::~ViewFiles() {
  if (staging_) take_back(false);
  flush_log(false);
}

FileError ViewFiles::open_log() { return host_.files().open_output(view_slot::kLog, host_.state().log_name); }

FileError ViewFiles::open_index() {
  // The disk image belongs to the file opened before. If it stayed valid, write_back_group could
  // skip a block because of bytes that are not in this file.
  on_disk_valid_ = false;
  const CommonState& st = host_.state();
  return host_.files().open_random(view_slot::kIndex, name_in_data_dir(st, st.ind_name), 2 * st.block_words);
}

FileError ViewFiles::open_data() {
  const CommonState& st = host_.state();
  return host_.files().open_random(view_slot::kData, name_in_data_dir(st, st.dat_name), st.dat_reclen);
}

// An open slot is not enough: its record length must still be the one the state now gives, or the
// buffer would be cut at the wrong places. The two tests below work the same way.
bool ViewFiles::field_index_buffer() const {
  const FileSlots& f = host_.files();
  return f.is_open(view_slot::kIndex) && f.reclen(view_slot::kIndex) == 2 * host_.state().block_words;
}

bool ViewFiles::field_data_buffer() const {
  const FileSlots& f = host_.files();
  return f.is_open(view_slot::kData) && f.reclen(view_slot::kData) == host_.state().dat_reclen;
}

bool ViewFiles::field_other_buffer() const {
  const FileSlots& f = host_.files();
  return f.is_open(view_slot::kControl) && f.reclen(view_slot::kControl) == host_.state().dat_reclen;
}

void ViewFiles::compute_geometry() { geometry_ = index_geometry(host_.state()); }

IndexGeometry ViewFiles::geometry() const { return index_geometry(host_.state()); }

void ViewFiles::get_data_record() { host_.state().dat_rec = host_.files().buffer(view_slot::kData); }

void ViewFiles::put_data_record() {
  const CommonState& st = host_.state();
  // In the buffer's own storage: dat_rec cut or blank-filled.
  const auto n = static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0));
  std::string& buffer = host_.files().buffer(view_slot::kData);
  buffer.assign(st.dat_rec, 0, std::min(st.dat_rec.size(), n));
  buffer.resize(n, ' ');
}

bool ViewFiles::read_data_record(long id) {
  // The copy takes every record written while it is lent, held or not.
  if (copy_ && copy_->get(id, host_.state().dat_rec)) return true;
  if (fetch(view_slot::kData, id) != FileError::none) {
    show_cannot_read(host_, host_.state().dat_name);
    return false;
  }
  get_data_record();
  return true;
}

// Unlike read_data_record this does not ask copy_ first; the record comes through fetch and ends
// in dat_rec as well.
bool ViewFiles::read_single_data_record(long id) {
  if (fetch(view_slot::kData, id, false) != FileError::none) {
    show_cannot_read(host_, host_.state().dat_name);
    return false;
  }
  get_data_record();
  return true;
}

bool ViewFiles::write_data_record(long id) {
  put_data_record();
  if (store(view_slot::kData, id) != FileError::none) {
    show_cannot_store(host_, host_.state().dat_name);
    return false;
  }
  // The copy is brought up to date only after the store succeeded, and from the buffer, which
  // put_data_record has brought to the full record length.
  if (copy_) copy_->put(id, host_.files().buffer(view_slot::kData));
  return true;
}

// Expects the control slot to be open on a file of records. read_group_table and
// replace_control_file use the same slot and close it, so it must be opened again after either. A
// failure shows no message.
bool ViewFiles::read_other_record(long id) {
  if (host_.files().get(view_slot::kControl, id) != FileError::none) return false;
  host_.state().other_rec = host_.files().buffer(view_slot::kControl);
  return true;
}

// Needs group_count from the header reader, since that number decides how many lines are read. The
// cells are filled before the table is checked, so after a false return the state may hold a
// partly read or faulty table.
bool ViewFiles::read_group_table() {
  CommonState& st = host_.state();
  FileSlots& files = host_.files();
  auto fail = [&] {
    files.close(view_slot::kControl);
    show_cannot_read(host_, st.ctl_name);
    return false;
  };
  if (files.open_input(view_slot::kControl, name_in_data_dir(st, st.ctl_name)) != FileError::none) return fail();
  if (!files.eof(view_slot::kControl)) {
    std::string line;
    // The six header numbers (taken by the header reader) are passed over.
    for (int numbers = 0; numbers < 6; numbers += count_numbers(line))
      if (files.read_line(view_slot::kControl, line) != FileError::none) return fail();
    // The count is tested before cells are filled, because it sets how far the loops below write.
    const int gc = st.group_count;
    if (gc < 0 || gc > st.group_tab.upper(1) || gc > st.group_key.upper()) {
      fault_ = TableFault::group_count;
      return fail();
    }
    // Five groups stand on a line: 12 groups make 12 / 5 + 1 = 3 lines, and the third holds min(5,
    // 12 - 15 + 5) = 2.
    const int lines = gc / 5 + (gc % 5 > 0 ? 1 : 0);
    int g = 1;
    for (int n = 1; n <= lines; ++n) {
      if (files.read_line(view_slot::kControl, line) != FileError::none) return fail();
      line.resize(kGroupLine, ' ');  // a short line reads as if blank-filled
      const int entries = std::min(5, gc - 5 * n + 5);
      for (int j = 1; j <= entries; ++j, ++g) {
        // An entry is three 5-column numbers and a 9-character key. The second entry starts at 24,
        // so its key is at 39 to 47; the added blank makes ten characters.
        const std::size_t p = static_cast<std::size_t>(24 * j - 24);
        st.group_tab(1, g) = column_number(line, p);
        st.group_tab(2, g) = column_number(line, p + 5);
        st.group_tab(3, g) = column_number(line, p + 10);
        st.group_key(g) = line.substr(p + 15, 9) + " ";
      }
    }
  }
  files.close(view_slot::kControl);
  // The table in the state has just been replaced, so the image kept at the last control file
  // write no longer stands for it.
  committed_valid_ = false;
  if (verify() != TableFault::none) {
    show_cannot_read(host_, st.ctl_name);
    return false;
  }
  return true;
}

bool ViewFiles::write_control_file() { return replace_control_file(0, {}); }

bool ViewFiles::write_control_file_with_index(int index_slot, const std::string& fresh_index) {
  return replace_control_file(index_slot, fresh_index);
}

// Writes the new control file under the target's name with "$" added and renames it at the end. A
// failure before the renames deletes the fresh files and leaves the old ones in place. An
// index_slot of 0 means that there is no new index to put in place.
bool ViewFiles::replace_control_file(int index_slot, const std::string& fresh_index) {
  FileSlots& files = host_.files();
  const bool with_index = index_slot > 0;
  // The caller hands its new index over: on each failed return it is closed and then deleted here.
  const auto drop_index = [&] {
    if (!with_index) return;
    files.close(index_slot);
    delete_file(host_.drives(), fresh_index);
  };
  // Blocks held by an unfinished change must reach the index first, or the new table would
  // describe entries that are not in the file.
  if (staging_ && !commit_change()) {
    drop_index();
    return false;
  }
  flush_log(true);
  CommonState& st = host_.state();
  // next_id 1 means that no id is in use. The counters are set to fit, since verify demands
  // next_id == last_id + 1.
  if (st.next_id == 1) {
    st.last_id = 0;
    st.group_count = 0;
    st.record_count = 0;
  }
  const std::string target = name_in_data_dir(st, st.ctl_name);
  const std::string fresh = target + "$";
  const std::string index = name_in_data_dir(st, st.ind_name);
  auto fail = [&] {
    files.close(view_slot::kControl);
    delete_file(host_.drives(), fresh);
    drop_index();
    show_cannot_store(host_, st.ctl_name);
    return false;
  };
  if (verify() != TableFault::none) return fail();
  // What the journal holds must be on the disk before the journal goes. A
  // new index is forced below, with the new control file; beside it the
  // data file was not changed, and was forced at its last checkpoint,
  // unless a journal still holds changes to it.
  const bool durable = files.sync_level() != SyncLevel::off;
  const std::string journal = journal_name(st.ctl_name);
  // Without a new index the journal is taken to be there (its removal
  // below looks for it).
  const bool data_waits =
      !with_index || (!journal.empty() && file_exists(host_.drives(), name_in_data_dir(st, journal)));
  if (durable) {
    for (const auto& [slot, name] : {std::pair{view_slot::kIndex, st.ind_name}, std::pair{view_slot::kData, st.dat_name}}) {
      if (with_index && (slot == view_slot::kIndex || !data_waits)) continue;
      const std::string path = name_in_data_dir(st, name);
      FileError e = FileError::none;
      // A file open in its slot is synced there; one not open under this name is forced by its
      // path. A file that does not exist has nothing to force and is no failure.
      if (files.is_open(slot) && files.name(slot) == path)
        e = files.sync(slot);
      else if (file_exists(host_.drives(), path))
        e = files.sync_file(path);
      if (e != FileError::none) return fail();
    }
  }
  // One image serves both the text written and committed_, so the two cannot differ.
  const TableImage table = table_image(st);
  if (files.open_output(view_slot::kControl, fresh) != FileError::none) return fail();
  if (files.write(view_slot::kControl, control_text(table)) != FileError::none) return fail();
  // Both new files are on their way to the disk before either is waited
  // for, so that one commit of the file system takes them both.
  if (durable && with_index) files.start_writeback(view_slot::kControl);
  if (durable && with_index && files.sync(index_slot) != FileError::none) return fail();
  if (durable && files.sync(view_slot::kControl) != FileError::none) return fail();
  files.close(view_slot::kControl);
  if (with_index) {
    files.close(index_slot);
    // One forcing of the directory serves both renames when they are in
    // the same one.
    const bool same_dir = index.size() > 2 && target.size() > 2 && index[1] == ':' && index.compare(0, 2, target, 0, 2) == 0;
    // The index goes first: a failure here returns before the control file has been touched.
    if (files.replace(fresh_index, index, durable && !same_dir) != FileError::none) return fail();
  }
  if (files.replace(fresh, target, durable) != FileError::none) return fail();
  // Comes after the renames, so a failure in either of them returns with the journal still there.
  if (data_waits) remove_journal();
  committed_ = table;
  committed_valid_ = true;
  return true;
}

// The two limits differ on purpose of the state code: below 3 both reading and writing use the
// index slot, from 3 to 8 reading stays there while writing goes to the secondary slot, and from 9
// on both use the secondary one.
int ViewFiles::read_slot() const {
  return host_.state().state_code >= 9 ? view_slot::kSecondary : view_slot::kIndex;
}

int ViewFiles::write_slot() const {
  return host_.state().state_code >= 3 ? view_slot::kSecondary : view_slot::kIndex;
}

// Gives -1 when the slot is closed or has another record length, which makes check_group_table
// leave out its file test. Held pages past the end count as present: 10 blocks in the file and a
// held page 12 give 12.
long ViewFiles::blocks_in(int slot) const {
  const FileSlots& f = host_.files();
  if (!f.is_open(slot) || geometry_.block_bytes <= 0 || f.reclen(slot) != geometry_.block_bytes) return -1;
  long blocks = f.length(slot) / geometry_.block_bytes;
  if (held(slot))
    for (const HeldPage& p : held_)
      if (p.slot == slot) blocks = std::max(blocks, p.record);
  return blocks;
}

void ViewFiles::place(std::string& block, int s, std::int16_t id, std::string_view text) const {
  // In place, with no string made on the way: the id's two bytes, then the
  // text cut or blank-filled to text_len.
  const std::size_t at = static_cast<std::size_t>((s - 1) * geometry_.slot_width);
  const auto tl = static_cast<std::size_t>(geometry_.text_len);
  // A slot that does not fit the block is left out without a word, so callers must keep s within
  // slots_per_block.
  if (at + 2 + tl > block.size()) return;
  // Low byte first: id 300 is stored as the bytes 0x2C and 0x01.
  const auto u = static_cast<std::uint16_t>(id);
  block[at] = static_cast<char>(u & 0xff);
  block[at + 1] = static_cast<char>(u >> 8);
  const std::size_t n = std::min(text.size(), tl);
  std::memcpy(block.data() + at + 2, text.data(), n);
  std::fill(block.begin() + static_cast<std::ptrdiff_t>(at + 2 + n), block.begin() + static_cast<std::ptrdiff_t>(at + 2 + tl), ' ');
}

// Reads from the files even if g is loaded already, and does not look at group_dirty. A changed
// group must be written back before this, as load_group does, or its changes are overwritten.
bool ViewFiles::read_group(int g) {
  compute_geometry();
  CommonState& st = host_.state();
  FileSlots& files = host_.files();
  // The entry arrays may be half filled by now. With no group loaded and the changed mark cleared,
  // that mixture cannot be written back.
  auto fail = [&] {
    st.loaded_group = 0;
    st.loaded_count = 0;
    st.group_dirty = 0;
    on_disk_valid_ = false;
    show_cannot_read(host_, st.ind_name);
    return false;
  };
  if (!geometry_.usable() || g < 1 || g > st.group_count || g > st.group_tab.upper(1)) return fail();
  const int count = st.group_tab(2, g);
  if (count < 0 || count > st.group_capacity || count > st.entry_id.upper() || count > st.entry_text.upper())
    return fail();
  st.loaded_group = static_cast<std::int16_t>(g);
  st.loaded_count = static_cast<std::int16_t>(count);
  if (staging_) touched_.push_back(g);
  const int slot = read_slot();
  const auto sw = static_cast<std::size_t>(geometry_.slot_width);
  const auto tl = static_cast<std::size_t>(geometry_.text_len);
  long b = st.group_tab(1, g);
  int i = 1;
  const bool index = slot == view_slot::kIndex;
  // The group's blocks lie one after the other: more than one are read in
  // one go, past the read cache; blocks the change in the making holds are
  // taken from it. What the file holds there is kept as the disk image.
  const auto bb = static_cast<std::size_t>(geometry_.block_bytes);
  // 9 entries at 8 per block need (9 + 7) / 8 = 2 blocks and are read as a run; 8 entries need
  // one, which goes through fetch.
  const long needed =
      std::min<long>(geometry_.blocks_per_group, (count + geometry_.slots_per_block - 1) / geometry_.slots_per_block);
  const bool whole = needed > 1;
  if (index) begin_disk_image(b);
  if (whole) {
    // Blocks past the end of the file are new ones the change holds.
    const FileError e = files.read_records(slot, b, needed, group_bytes_);
    if (e != FileError::none && e != FileError::beyond_end) return fail();
  }
  for (int k = 0; k < geometry_.blocks_per_group && i <= count; ++k, ++b) {
    const HeldPage* staged = held_page(slot, b);
    const std::size_t from = static_cast<std::size_t>(k) * bb;
    // In a run, a block counts as on file only if its bytes came back in full. A single block that
    // the change holds is not read from disk at all. A block found in neither place fails the
    // group.
    const bool on_file = whole ? from + bb <= group_bytes_.size() : !staged;
    if (!on_file && !staged) return fail();
    if (!whole && !staged && fetch(slot, b) != FileError::none) return fail();
    const std::string_view disk = !on_file ? std::string_view()
                                  : whole  ? std::string_view(group_bytes_).substr(from, bb)
                                           : std::string_view(files.buffer(slot));
    const std::string_view buf = staged ? bytes_of(*staged) : disk;
    if (index) on_disk_[static_cast<std::size_t>(k)].assign(disk);  // empty: not known
    for (int s = 1; s <= geometry_.slots_per_block && i <= count; ++s, ++i) {
      const std::size_t at = static_cast<std::size_t>(s - 1) * sw;
      const std::int16_t id = bytes_int16(buf.substr(at, 2));
      // Ids are signed 16-bit numbers, so stored bytes above 32767 read as negative and are
      // refused here too.
      if (id < 1 || (st.ctl_dirty != 2 && id > st.last_id)) return fail();
      st.entry_id(i) = id;
      st.entry_text(i).assign(buf.substr(at + 2, tl));  // in place: no string per entry
    }
  }
  return true;
}

// Packs entries i1 .. i2 into consecutive blocks from `block` on, without comparing them with the
// disk. At 8 slots per block, entries 1 to 20 fill two blocks and put 4 into a third, whose rest
// stays blank. From state_code 3 on they come from `secondary` instead of the loaded group.
bool ViewFiles::write_entries(int block, int i1, int i2) {
  compute_geometry();
  CommonState& st = host_.state();
  FileSlots& files = host_.files();
  const bool secondary_mode = st.state_code >= 3;
  const int slot = write_slot();
  auto fail = [&] {
    show_cannot_store(host_, st.ind_name);
    return false;
  };
  if (!geometry_.usable() || block < 1) return fail();
  const std::string blanks(static_cast<std::size_t>(geometry_.block_bytes), ' ');
  std::string text = blanks;
  long b = block;
  int s = 1;
  for (int i = i1; i <= i2; ++i) {
    if (secondary_mode) {
      if (i < 1 || static_cast<std::size_t>(i) >= secondary.id.size() ||
          static_cast<std::size_t>(i) >= secondary.text.size())
        return fail();
      place(text, s, secondary.id[static_cast<std::size_t>(i)], secondary.text[static_cast<std::size_t>(i)]);
    } else {
      if (!st.entry_id.contains(i) || !st.entry_text.contains(i)) return fail();
      place(text, s, st.entry_id(i), st.entry_text(i));
    }
    if (s == geometry_.slots_per_block) {
      files.buffer(slot) = text;
      if (store(slot, b) != FileError::none) return fail();
      ++b;
      text = blanks;
      // The ++s below brings this to 1. After exactly 16 entries at 8 per block s is therefore 1,
      // and no blank block is stored at the end.
      s = 0;
    }
    ++s;
  }
  if (s > 1) {
    files.buffer(slot) = text;
    if (store(slot, b) != FileError::none) return fail();
  }
  st.group_dirty = 0;
  return true;
}

bool ViewFiles::load_group(int g) {
  CommonState& st = host_.state();
  if (g == st.loaded_group) return true;
  if (st.loaded_group == -1) return true;  // nothing on disk yet
  // If the write fails, the changed group stays loaded and marked as changed, and g is not read.
  if (st.group_dirty == 1 && st.loaded_group > 0 && !write_back_group()) return false;
  return read_group(g);
}

bool ViewFiles::write_back_group() {
  compute_geometry();
  CommonState& st = host_.state();
  int g = st.loaded_group;
  // The group that is not yet on disk is group 1 once the table has an entry for it.
  if (g == -1 && st.group_count >= 1) g = 1;
  if (g <= 0 || st.group_dirty != 1) return true;
  if (g > st.group_count || !geometry_.usable()) return false;
  const int count = st.loaded_count;
  const int first = st.group_tab(1, g);
  if (st.state_code >= 3) return write_entries(first, 1, count);

  // A block whose entries are byte for byte what a read of it gives (the
  // page the change in the making holds, else what the disk holds as the
  // group was read or as the last write left it) is not written again.
  FileSlots& files = host_.files();
  // False for a first group not yet on disk: its blocks were not read, so each is stored without a
  // comparison.
  const bool known = st.loaded_group == g;
  // The image must be of the same run of blocks in the same file. Otherwise it starts anew, so
  // that a match cannot come from another group's bytes.
  if (!on_disk_valid_ || on_disk_first_ != first || on_disk_file_ != files.name(view_slot::kIndex))
    begin_disk_image(first);  // the blocks written now are what it learns
  const int spb = geometry_.slots_per_block;
  const auto sw = static_cast<std::size_t>(geometry_.slot_width);
  std::string& text = files.buffer(view_slot::kIndex);
  // One round per block: 20 entries at 8 slots go as 1 to 8, 9 to 16 and 17 to 20 into first,
  // first + 1 and first + 2.
  for (int i1 = 1; i1 <= count; i1 += spb) {
    const int i2 = std::min(count, i1 + spb - 1);
    const long b = first + (i1 - 1) / spb;
    text.assign(static_cast<std::size_t>(geometry_.block_bytes), ' ');
    for (int i = i1; i <= i2; ++i) place(text, i - i1 + 1, st.entry_id(i), st.entry_text(i));
    const HeldPage* staged = known ? held_page(view_slot::kIndex, b) : nullptr;
    const std::string* on_disk = !staged && known ? disk_page(b) : nullptr;
    const std::string_view disk = staged ? bytes_of(*staged) : on_disk ? std::string_view(*on_disk) : std::string_view();
    const std::size_t used = static_cast<std::size_t>(i2 - i1 + 1) * sw;
    // Only slots in use are compared, 4 * 32 = 128 bytes for 4 entries of 32. What stands behind
    // them may be old, since readers stop at the group's count.
    if ((staged || on_disk) && disk.size() >= used && disk.substr(0, used) == std::string_view(text).substr(0, used))
      continue;
    if (store(view_slot::kIndex, b) != FileError::none) {
      show_cannot_store(host_, st.ind_name);
      return false;
    }
  }
  // Reached only when no store failed; after a failure the mark stays 1 and the next call tries
  // again.
  st.group_dirty = 0;
  return true;
}

// Lists the groups in chain order from group 1. The reference is to a member that a later call may
// refill, so it should not be kept across changes of the table.
const std::vector<int>& ViewFiles::chain() {
  const CommonState& st = host_.state();
  const int gc = std::max(0, std::min<int>(st.group_count, std::min<int>(st.group_tab.upper(1), st.group_key.upper())));
  const auto n = static_cast<std::size_t>(gc);
  // The chain follows from the next pointers alone (row 3 of the table,
  // one run of cells): it is kept while they are the same.
  const std::int16_t* next = gc > 0 ? &st.group_tab(3, 1) : nullptr;
  if (chain_next_.size() == n && (n == 0 || std::memcmp(chain_next_.data(), next, n * sizeof *next) == 0))
    return chain_;
  chain_.clear();
  chain_next_.assign(next, next + n);
  std::vector<bool> seen(n + 1, false);
  for (int g = 1; g >= 1 && g <= gc && !seen[static_cast<std::size_t>(g)]; g = st.group_tab(3, g)) {
    seen[static_cast<std::size_t>(g)] = true;
    chain_.push_back(g);
  }
  // A chain that misses a group or does not end in 0 gives an empty list, the same result as for a
  // view without groups.
  if (chain_.size() != n || (gc > 0 && st.group_tab(3, chain_.back()) != 0)) chain_.clear();
  return chain_;
}

std::size_t ViewFiles::first_at_or_above(std::string_view key, int m) { return first_at_or_above(chain(), key, m); }

// Binary search for the first chain position whose group key is not below `key` in the first m
// characters. It relies on keys that rise along the chain, and returns a position in c, not a
// group number; c.size() means that every key is below. With DOG, HEN, PIG and FOX sought, HEN
// moves hi to 1, DOG moves lo to 1, and the answer is 1.
std::size_t ViewFiles::first_at_or_above(const std::vector<int>& c, std::string_view key, int m) const {
  const CommonState& st = host_.state();
  const auto n = static_cast<std::size_t>(std::max(m, 0));
  const auto below = [&](int g) {
    const std::string_view gk = st.group_key(g);
    // Both hold m characters (the usual case): compared as unsigned bytes at once.
    if (gk.size() >= n && key.size() >= n) return std::memcmp(gk.data(), key.data(), n) < 0;
    // A string that is too short compares as if filled with blanks. With m 0 nothing is below, so
    // the search gives 0.
    for (std::size_t i = 0; i < n; ++i) {
      const auto a = static_cast<unsigned char>(i < gk.size() ? gk[i] : ' ');
      const auto b = static_cast<unsigned char>(i < key.size() ? key[i] : ' ');
      if (a != b) return a < b;
    }
    return false;
  };
  std::size_t lo = 0, hi = c.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (below(c[mid]))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Fetches one entry without changing which group is loaded. The loaded group answers from memory,
// where it may have changes the file lacks. A place out of range returns false without a message;
// a failed read shows one.
bool ViewFiles::read_entry(int g, int i, std::int16_t& id, Text& text) {
  compute_geometry();
  CommonState& st = host_.state();
  if (g == st.loaded_group || (g == 1 && st.loaded_group == -1)) {
    if (i < 1 || i > st.loaded_count) return false;
    id = st.entry_id(i);
    text = st.entry_text(i);
    return true;
  }
  if (g < 1 || g > st.group_count || i < 1 || i > st.group_tab(2, g) || !geometry_.usable()) return false;
  const int slot = read_slot();
  const int spb = geometry_.slots_per_block;
  if (fetch(slot, st.group_tab(1, g) + (i - 1) / spb) != FileError::none) {
    show_cannot_read(host_, st.ind_name);
    return false;
  }
  const std::string& buf = host_.files().buffer(slot);
  // At 8 slots per block and 32 bytes per slot, entry 10 is in the group's second block, at (9 %
  // 8) * 32 = 32.
  const std::size_t at = static_cast<std::size_t>(((i - 1) % spb) * geometry_.slot_width);
  id = bytes_int16(std::string_view(buf).substr(at, 2));
  text = buf.substr(at + 2, static_cast<std::size_t>(geometry_.text_len));
  return true;
}

// Changes the first entry with id `from` to `to` in a group that is not loaded. It works only
// while a change is in the making and below state_code 3, and refuses the loaded group, whose
// entries in memory would then differ from its block. True means that the search ran; `found`
// tells whether the id was there.
bool ViewFiles::patch_entry_id(int g, int from, int to, bool& found, Text& text) {
  compute_geometry();
  CommonState& st = host_.state();
  found = false;
  text.clear();
  if (!staging_ || st.state_code >= 3 || g == st.loaded_group || g < 1 || g > st.group_count ||
      !geometry_.usable())
    return false;
  const int count = st.group_tab(2, g);
  const int spb = geometry_.slots_per_block;
  const auto sw = static_cast<std::size_t>(geometry_.slot_width);
  const auto tl = static_cast<std::size_t>(geometry_.text_len);
  for (int i1 = 1; i1 <= count; i1 += spb) {
    const long b = st.group_tab(1, g) + (i1 - 1) / spb;
    // A block the change holds is searched and patched where it is held.
    const HeldPage* held = held_page(view_slot::kIndex, b);
    if (!held && fetch(view_slot::kIndex, b) != FileError::none) {
      show_cannot_read(host_, st.ind_name);
      return false;
    }
    std::string& buffer = host_.files().buffer(view_slot::kIndex);
    // The span points into the held page or the slot's buffer, so the patch needs no copy. A held
    // page is changed in place; a fetched block has to be stored afterwards.
    const std::span<char> buf = held ? std::span<char>(held_bytes_.data() + held->at, held->size)
                                     : std::span<char>(buffer.data(), buffer.size());
    const int i2 = std::min(count, i1 + spb - 1);
    // The id as its two bytes stand in a slot (low byte first).
    const auto wanted = static_cast<std::uint16_t>(from);
    const char lo = static_cast<char>(wanted & 0xff), hi = static_cast<char>(wanted >> 8);
    for (int i = i1; i <= i2; ++i) {
      const std::size_t at = static_cast<std::size_t>(i - i1) * sw;
      if (at + 2 + tl > buf.size()) {
        show_cannot_read(host_, st.ind_name);
        return false;
      }
      const std::string_view slot(buf.data() + at, 2 + tl);
      // If the id is not found, the caller gets the text of the group's last entry instead.
      if (i == count) text.assign(slot.substr(2));
      if (slot[0] != lo || slot[1] != hi) continue;
      found = true;
      text.assign(slot.substr(2));
      const auto u = static_cast<std::uint16_t>(to);
      buf[at] = static_cast<char>(u & 0xff);
      buf[at + 1] = static_cast<char>(u >> 8);
      if (!held && store(view_slot::kIndex, b) != FileError::none) {
        show_cannot_store(host_, st.ind_name);
        return false;
      }
      return true;
    }
  }
  return true;
}

// Fills group_of so that group_of[id] is the id's group, or 0 if none was found, with one read of
// the whole index. It returns false while a change is in the making, since the blocks it holds may
// differ from the file.
bool ViewFiles::entry_groups(std::vector<std::int16_t>& group_of) {
  compute_geometry();
  const CommonState& st = host_.state();
  FileSlots& files = host_.files();
  const int slot = read_slot();
  group_of.assign(static_cast<std::size_t>(std::max<int>(st.last_id, 0)) + 1, 0);
  if (staging_ || st.state_code >= 3 || !geometry_.usable() || !files.is_open(slot)) return false;
  std::string index;
  const long blocks = files.length(slot) / geometry_.block_bytes;
  const FileError e = files.read_records(slot, 1, blocks, index);
  if (e != FileError::none && e != FileError::beyond_end) return false;
  const auto bb = static_cast<std::size_t>(geometry_.block_bytes);
  const auto sw = static_cast<std::size_t>(geometry_.slot_width);
  const auto note = [&](int id, int g) {
    if (id >= 1 && id <= st.last_id) group_of[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(g);
  };
  for (int g = 1; g <= st.group_count; ++g) {
    // The loaded group is taken from memory, since its blocks may lag behind.
    if (g == st.loaded_group) {
      for (int i = 1; i <= st.loaded_count; ++i) note(st.entry_id(i), g);
      continue;
    }
    const int count = st.group_tab(2, g);
    if (st.group_tab(1, g) < 1) continue;
    for (int i = 0; i < count; ++i) {
      // Blocks count from 1, entries here from 0. With first block 4, i = 10, 8 slots of 32 bytes
      // and 256-byte blocks, this is (4 - 1 + 1) * 256 + 2 * 32 = 1088.
      const std::size_t at = static_cast<std::size_t>(st.group_tab(1, g) - 1 + i / geometry_.slots_per_block) * bb +
                             static_cast<std::size_t>(i % geometry_.slots_per_block) * sw;
      if (at + 2 > index.size()) break;
      note(bytes_int16(std::string_view(index).substr(at, 2)), g);
    }
  }
  return true;
}

bool ViewFiles::log_line(std::string_view code, int id, std::string_view text) {
  // The code, the id as int_print gives it, the text: built in place.
  auto add_line = [&](std::string& out) {
    out += code;
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, id);
    // A negative number brings its own sign in place of the blank: code AD gives "AD 7 X" for id 7
    // and "AD-7 X" for -7.
    if (id >= 0) out += ' ';
    out.append(digits, ec == std::errc() ? end : digits);
    out += ' ';
    out += text;
  };
  if (staging_) {
    add_line(pending_log_);
    pending_log_ += "\r\n";
    return true;
  }
  // Lines gathered earlier go out first, so the log keeps the order of the calls.
  flush_log(true);
  std::string line;
  add_line(line);
  if (host_.files().write_line(view_slot::kLog, line) != FileError::none) {
    show_cannot_store(host_, host_.state().log_name);
    return false;
  }
  return true;
}

// The geometry is computed first because blocks_in divides by its block size.
TableFault ViewFiles::verify() {
  compute_geometry();
  fault_ = check_group_table(host_.state(), geometry_, blocks_in(read_slot()));
  return fault_;
}

bool ViewFiles::ensure_sound() {
  // A remembered fault is checked again, as the state may have been put right since. A remembered
  // sound verdict is taken as it stands.
  if (sound() || verify() == TableFault::none) return true;
  show_cannot_read(host_, host_.state().ctl_name);
  return false;
}

// Writes out what an open view still holds in memory. Without an open index, or while the index is
// being rebuilt (ctl_dirty 2), it does nothing.
void keep_open_view(Host& host) {
  CommonState& st = host.state();
  if (!host.files().is_open(view_slot::kIndex) || st.ctl_dirty == 2) return;
  // Messages of a failed write must not wait for a key that cannot come.
  Machine& machine = host.machine();
  // The script holds no keys, so a message that waits for one ends in KeysEnded, caught below. The
  // former keyboard is not put back here.
  machine.keyboard = std::make_unique<KeyScript>(std::vector<ScriptItem>{}, nullptr);
  try {
    ViewFiles files(host);
    if (!files.sound()) return;
    // The group's blocks go before the control file that describes them. If they cannot be
    // written, group_dirty stays 1 and neither branch writes the control file.
    if (st.group_dirty == 1 && st.next_id != 1 && files.write_back_group() && st.ctl_dirty == 1)
      files.write_control_file();
    else if (st.group_dirty != 1 && st.ctl_dirty == 1)
      files.write_control_file();
  } catch (const KeysEnded&) {
  }
}

}  // namespace zel
