#pragma once
// The three files of a view and the routines that move their contents
// between the disk and the common state. The data file holds one record of
// dat_reclen bytes per record id; the index file holds blocks of
// 2 x block_words bytes, each a row of fixed-width entries (a 2-byte id and
// the entry text), grouped so that group g owns blocks_per_group blocks from
// group_tab(1,g) and the groups chain in key order from group 1; the control
// file holds the six counters and the group table as text.
//
// The view's files stay open on their slots for the whole session: 1 the
// index, 2 the log, 3 the data file. Slot 4 is opened only for one read or
// one rewrite of the control file (and holds another view's data file in
// ZELORDER); slot 5 is the block file of the secondary mode.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drives.h"
#include "shared/state/state_array.h"
#include "shared/views/view_journal.h"

namespace zel {

class Host;
struct CommonState;

namespace view_slot {
constexpr int kIndex = 1;
constexpr int kLog = 2;
constexpr int kData = 3;
constexpr int kControl = 4;  // also another view's data file
constexpr int kSecondary = 5;
constexpr int kJournal = 13;  // NAME.JNL, open for appending while a view changes
}  // namespace view_slot

// "06-CANNOT READ B:CUST FROM DRIVE B:" and "05-CANNOT STORE B:CUST IN
// DRIVE B:" for a stored name ("B:CUST.CTL"), each in the message area
// followed by the pause. The files themselves are opened by
// name_in_data_dir (screen_file.h).
void show_cannot_read(Host& host, std::string_view stored);
void show_cannot_store(Host& host, std::string_view stored);

// How index entries lie in blocks.
struct IndexGeometry {
  int text_len = 0;          // ind_len rounded: bytes of an entry's text
  int slot_width = 0;        // 2 + text_len
  int block_bytes = 0;       // 2 x block_words
  int slots_per_block = 0;   // whole entries in one block
  int blocks_per_group = 0;  // blocks that hold group_capacity entries
  bool usable() const { return text_len > 0 && slots_per_block > 0 && blocks_per_group > 0; }
};
IndexGeometry index_geometry(const CommonState& state);

// What makes a group table unusable. The table is checked whole before it
// is trusted, so that no walk along the chain can loop or reach outside the
// tables or the index file.
enum class TableFault {
  none,
  geometry,      // no whole entry fits a block, or no entry has a text
  capacity,      // group_capacity below 2 or above the entry arrays
  group_count,   // negative, above the table, or no group while records exist
  counters,      // next_id is not last_id + 1, or the counts do not add up to last_id
  first_block,   // a group's blocks start below 1 or end past the highest block number
  entry_count,   // a group holds more than group_capacity entries, or none
  next_group,    // a next pointer outside 0 .. group_count
  chain,         // the chain from group 1 loops or misses a group
  overlap,       // two groups own the same block
  beyond_file,   // a group's entries lie past the end of the index file
  loaded_group,  // loaded_group / loaded_count disagree with the table
};
const char* describe(TableFault fault);

// Checks the group table and counters of the common state.
// `blocks_in_file` < 0 skips the comparison with the index file's length.
TableFault check_group_table(const CommonState& state, const IndexGeometry& geometry,
                             long blocks_in_file);

// A program's own entry arrays, used in place of entry_id / entry_text while
// the secondary mode writes entries (1-based; element 0 is not used).
struct SecondaryEntries {
  std::vector<std::int16_t> id;
  std::vector<Text> text;
};

// When zel ends while it waits for a key with a view open (a used-up key
// script, a lost terminal), writes back the index group held in memory and
// the counters, so that no record stored in this session loses its entry.
// Nothing is shown; a failure leaves the files as they are.
void keep_open_view(Host& host);

// A copy of the data file that a long run over the records keeps in
// memory (read in runs of records), lent to the view files for the run.
class DataCopy {
 public:
  virtual ~DataCopy() = default;
  // Record `id` into `out`; false when the copy does not hold it.
  virtual bool get(long id, std::string& out) = 0;
  // Record `id` as it was just written (into a change, or into the file).
  virtual void put(long id, const std::string& record) = 0;
  // The change in the making was taken back: what the copy took from it
  // no longer holds.
  virtual void forget() = 0;
};

// The file routines of one program over the common state. Its own work
// values (the geometry, the secondary arrays, what the loaded group's
// blocks hold on disk) start afresh with each program, like every program
// variable; everything else lives in the common state and the slots.
class ViewFiles {
 public:
  // Computes the geometry and checks the group table carried in the state.
  explicit ViewFiles(Host& host);
  // A change still in the making when the program ends (a hand-over or an
  // end of zel from inside an operation) is taken back, so that whatever
  // writes the files next starts from the last acknowledged change.
  ~ViewFiles();
  ViewFiles(const ViewFiles&) = delete;
  ViewFiles& operator=(const ViewFiles&) = delete;

  Host& host() { return host_; }

  // Slot 2: the log, created afresh. Slot 1: the index file. Slot 3: the
  // data file. Each is opened by name_in_data_dir (the log by log_name itself).
  FileError open_log();
  FileError open_index();
  FileError open_data();

  // True when the slot holds its file with the record length of the view:
  // slot 1 blocks of 2 x block_words bytes, slot 3 (and slot 4 for another
  // view's data file) records of dat_reclen bytes.
  bool field_index_buffer() const;
  bool field_data_buffer() const;
  bool field_other_buffer() const;

  // Recomputes slot_width, slots_per_block and blocks_per_group from
  // ind_len, block_words and group_capacity. Every routine here does so
  // before it uses them, so that a change of view cannot leave them stale.
  void compute_geometry();
  IndexGeometry geometry() const;

  // The slot-3 buffer into dat_rec, and dat_rec (cut or padded with blanks
  // to dat_reclen) into the buffer.
  void get_data_record();
  void put_data_record();
  // Record `id` of slot 3 into dat_rec / dat_rec as record `id`; a failure
  // is shown (06 or 05 with the data file's name) and returns false.
  bool read_data_record(long id);
  bool write_data_record(long id);
  // The same for one record looked up on its own (not part of a pass over
  // many): it is read past the read cache, which it would only fill.
  bool read_single_data_record(long id);
  // While a copy is lent, read_data_record looks into it before the pages
  // held and the file (write_data_record puts every record into it, so it
  // shows the pages held as well), and a change taken back makes it
  // forget. nullptr ends the loan.
  void lend_data_copy(DataCopy* copy) { copy_ = copy; }
  // Record `id` of slot 4 into other_rec.
  bool read_other_record(long id);

  // Reads the group lines of the control file into group_tab and group_key
  // (the counters come from the header, read before) and checks the table.
  // A file that cannot be read, or a table that fails the check, shows
  // "06-CANNOT READ" and returns false; nothing is written.
  bool read_group_table();
  // Rewrites the control file from the counters and the group table. The
  // new file replaces the old one whole, or not at all: a failure shows
  // "05-CANNOT STORE", leaves the old file and returns false. A table that
  // fails its check is not written. This is the checkpoint of the journal:
  // the index and data files are forced to the disk first (sync normal or
  // full), and the journal is removed once the new file is in place.
  bool write_control_file();
  // The same with a new index that replaces ind_name: `fresh_index` (the
  // index's name with "$"), written whole and still open on `index_slot`.
  // The new control file is written beside the old one, both new files are
  // forced to the disk together, renamed into place (the index first) and
  // the directory forced once. An interruption leaves the old pair, or the
  // new index under the old control file (seen and rebuilt at the next
  // opening), or the new pair. The slot is closed; a failure removes the
  // new files that are not yet in place and shows "05-CANNOT STORE".
  bool write_control_file_with_index(int index_slot, const std::string& fresh_index);

  // One acknowledged change. From begin_change the pages written to the
  // index (slot 1) and the data file (slot 3) and the log lines are held in
  // memory, and reads see them. commit_change writes the loaded group back,
  // appends the change to the journal (forced to the disk with sync full),
  // then writes the pages into the files and the log lines into the log. A
  // failure shows "05-CANNOT STORE", leaves the files, the journal and the
  // counters, group table and loaded group as they were before
  // begin_change, and returns false. abandon_change drops the change the
  // same way without writing anything.
  void begin_change();
  bool commit_change();
  void abandon_change();
  bool changing() const { return staging_; }
  // The pages the change in the making holds. A run over many records
  // makes one change of a batch of them and ends it at a limit of pages.
  std::size_t pages_held() const { return held_.size(); }
  // Room for changes of up to `pages` pages of up to `bytes` bytes in all,
  // taken once rather than grown page by page (nothing is touched yet).
  void expect_pages(std::size_t pages, std::size_t bytes) {
    held_.reserve(pages);
    held_refs_.reserve(pages);
    held_bytes_.reserve(bytes);
  }
  // Told by the record routines when groups were added, dropped or moved
  // in the table (a split, a drop), so that the change compares the whole
  // table rather than the loaded groups only.
  void note_reshaped() { reshaped_ = true; }
  // Told when group g was split and its upper half became the new group
  // `added` (the table already updated): only those two groups differ, and
  // the kept chain takes the new group after g.
  void note_split(int g, int added);

  // The groups in chain order from group 1, built by one walk and kept
  // while the next pointers of the table stay the same. Empty when the
  // chain does not hold (it loops or misses a group). `first_at_or_above` is the position in it of the first group
  // whose key (first m characters) is not below `key`, by halving (group
  // keys rise along the chain); the size when every key is below.
  const std::vector<int>& chain();
  std::size_t first_at_or_above(std::string_view key, int m);
  // The same over `chain` as chain() gave it, the table unchanged since.
  std::size_t first_at_or_above(const std::vector<int>& chain, std::string_view key, int m) const;

  // Loads group g into entry_id / entry_text (slot 5 in secondary mode
  // reading, state_code 9 or more). Reading stops at the group's count.
  bool read_group(int g);
  // Writes entries i1..i2 into consecutive slots from the first slot of
  // block b (slot 5 and the secondary arrays while state_code is 3 or more);
  // the rest of the last block is blanks. Clears group_dirty.
  bool write_entries(int block, int i1, int i2);
  // Makes g the loaded group: a changed loaded group is written back first;
  // nothing is read while loaded_group is -1 (no group on disk yet).
  bool load_group(int g);
  // Writes the loaded group back when group_dirty is 1: only the blocks
  // whose counted entries differ from what the disk holds. With
  // loaded_group -1, group 1 is the one in memory.
  bool write_back_group();
  // Entry i of group g, from memory when g is loaded, else from its block.
  bool read_entry(int g, int i, std::int16_t& id, Text& text);
  // In group g, which is not the loaded group, gives the entry that holds
  // id `from` the id `to` in its block, as a held page of the change in
  // the making; the loaded group stays as it is. `found` tells whether the
  // group held the id, `text` is that entry's text, or else the text of the
  // group's last entry. False on a failed read or write (shown).
  bool patch_entry_id(int g, int from, int to, bool& found, Text& text);
  // The group of every id's entry (group_of[id]; 0 where none is seen),
  // read from the index in one go, the loaded group from memory; false
  // (nothing known) while a change is in the making or on a failed read.
  bool entry_groups(std::vector<std::int16_t>& group_of);

  // One line on slot 2: the code, the id as a number, the entry text.
  bool log_line(std::string_view code, int id, std::string_view text);

  // The result of the last check of the group table.
  TableFault fault() const { return fault_; }
  bool sound() const { return fault_ == TableFault::none; }
  // Checks the table again (after the caller set up the counters).
  TableFault verify();
  // True when the table is sound, checking it again when it was not; a
  // table that still fails shows "06-CANNOT READ" with the control file.
  bool ensure_sound();

  SecondaryEntries secondary;

 private:
  int read_slot() const;
  int write_slot() const;
  long blocks_in(int slot) const;
  // Places one entry into the block text at slot s (1-based).
  void place(std::string& block, int s, std::int16_t id, std::string_view text) const;
  // Record `record` of slot 1 or 3 into / from the slot's buffer, through
  // the pages of the change in the making.
  FileError fetch(int slot, long record, bool cached = true);
  FileError store(int slot, long record);
  bool held(int slot) const;
  // The held page of record `record` of slot 1 or 3, or nullptr.
  // A page the change in the making holds: its bytes, as long as its
  // slot's records, lie in held_bytes_ from `at`.
  struct HeldPage {
    int slot = 0;
    long record = 0;
    std::size_t at = 0, size = 0;
  };
  const HeldPage* held_page(int slot, long record) const;
  std::string_view bytes_of(const HeldPage& p) const { return std::string_view(held_bytes_).substr(p.at, p.size); }
  void drop_pending();
  // The change into the journal, then into the files; false (nothing
  // changed on disk) when a write fails.
  bool append_to_journal(const JournalChange& change);
  bool write_pages(std::span<const PageRef> pages);
  void take_back(bool tell);
  // Writes the log lines held back; a failure shows 05 when `tell`.
  bool flush_log(bool tell);
  void remove_journal();
  // write_control_file, with the new index of write_control_file_with_index
  // when `index_slot` is above 0.
  bool replace_control_file(int index_slot, const std::string& fresh_index);

  Host& host_;
  IndexGeometry geometry_;
  TableFault fault_ = TableFault::none;
  // The change in the making, and the table as the last acknowledged
  // change left it.
  bool staging_ = false;
  // The pages held, their bytes one after the other (a batch of a run
  // holds thousands; the storage serves change after change), and the
  // pages as the journal and the write take them at the commit.
  std::vector<HeldPage> held_;
  std::string held_bytes_;
  std::vector<PageRef> held_refs_;
  // Where a held page lies in held_, by its record number: a bit per
  // record (record numbers stay below 32768 in a view's files) that says
  // it is held, small enough to stay in the cache through a batch of
  // thousands of pages, and its place beside it; records past it in a map.
  class PagePlaces {
   public:
    void clear() {
      for (std::size_t w = low_; w < high_; ++w) marks_[w] = 0;
      low_ = kNone;
      high_ = 0;
      far_.clear();
    }
    // The place of `record`, or -1.
    long find(long record) const;
    // The place of `record`, set to `place` when it had none; second: it was new.
    std::pair<std::size_t, bool> add(long record, std::size_t place);
    // The records held, in order, appended to `out` as (tag | record,
    // place); false when some lie past the table.
    bool in_order(std::vector<std::pair<std::uint64_t, std::size_t>>& out, std::uint64_t tag) const;

   private:
    static constexpr long kNear = 1L << 16;
    std::vector<std::uint64_t> marks_;  // bit r % 64 of word r / 64: record r is held
    static constexpr std::size_t kNone = static_cast<std::size_t>(kNear);
    std::size_t low_ = kNone, high_ = 0;  // the words set since the last clear lie in [low_, high_)
    std::vector<std::uint32_t> place_;
    std::unordered_map<long, std::size_t> far_;
  };
  PagePlaces pending_at_[2];  // index, data: record -> place in held_
  std::vector<int> touched_;  // the groups loaded while the change was made
  bool reshaped_ = false;     // groups were dropped (or the table rebuilt) in the change
  int split_groups_ = 0;      // groups added by splits in the change
  // The blocks of the group read last as the index file holds them: block
  // on_disk_first_ + k of on_disk_file_ is on_disk_[k] (empty where not
  // known), kept in step with every write of those blocks, so that a
  // write-back writes only the blocks that changed.
  bool on_disk_valid_ = false;
  std::string on_disk_file_;
  long on_disk_first_ = 0;
  std::vector<std::string> on_disk_;
  std::string group_bytes_;  // the blocks of the group being read
  // Begins the image afresh for the group whose blocks start at `first`,
  // with no block known.
  void begin_disk_image(long first);
  const std::string* disk_page(long record) const;
  // Index block `record` now holds `bytes` on the disk.
  void note_on_disk(long record, std::string_view bytes);
  // The work buffers of write_pages, kept from change to change: the
  // pages in file order (slot and record, place in the change), one run,
  // the pages' old bytes.
  std::vector<std::pair<std::uint64_t, std::size_t>> order_;
  std::string run_bytes_;
  struct Undo {
    int slot;
    long record;
    std::size_t at, size;  // the record's old bytes in undo_bytes_
  };
  std::vector<Undo> undo_;
  std::string undo_bytes_;
  std::string journal_bytes_;  // the record a change appends to the journal
  std::string pending_log_;  // the change's log lines, each ended by CR LF
  std::string log_buffer_;  // acknowledged changes' log lines not yet written
  TableImage committed_;
  bool committed_valid_ = false;
  long journal_end_ = -1;  // the journal's length before the change in writing
  DataCopy* copy_ = nullptr;
  std::vector<int> chain_;  // see chain()
  std::vector<std::int16_t> chain_next_;  // the next pointers chain_ was built from
};

}  // namespace zel
