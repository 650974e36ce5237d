#pragma once
// Adding, changing and removing records while the view's three files stay
// consistent: the record goes into the data file at its id, its entry into
// the index group where its key belongs (a full group is split in two, an
// emptied group leaves the chain), ids stay dense from 1 to last_id (the
// record with the highest id moves into a freed one), and every change is
// logged ("AD", "UP", "DE", "IN").
//
// The operations work on the common state (field_value, dat_rec, the group
// table, the loaded group and the counters) and on the work values below,
// which the calling program sets and reads as the operation's inputs and
// results. A failure is shown as a numbered message and returns false.

#include <string>
#include <vector>

#include "shared/state/state_array.h"

namespace zel {

class Host;
class ViewFiles;

class RecordUpdate {
 public:
  explicit RecordUpdate(ViewFiles& files);

  // Work values of the current operation.
  int cur_group = 0;    // group the operation works in
  int cur_pos = 0;      // position of the current entry in the loaded group
  int beyond_last = 1;  // 0 when the key is above every group key
  int keep_id = 0;      // id an insertion must reuse (0 = a new id)
  int top_freed = 0;    // 1 when the deleted entry held the highest id
  Text key_text;        // the key field's value prepared for storage
  Text log_code;        // "AD", "UP", "DE" or "IN"
  int old_id = 0;       // the entry before an update
  Text old_text;
  int rebuild_entry = 0;  // 1: the entry text is built afresh from blanks
  int update_mode = 0;    // 0 adding, 1 updating

  // Finds the group where the key of field_value(key_field) belongs,
  // comparing n characters (normally key_len; group keys hold 9), and makes
  // it the loaded group.
  bool find_group(int n);
  // Adds the current record (field_value) as a new record.
  bool add_record();
  // Places the entry for the current key into the loaded group (splitting
  // it when full) and stores the record. A key equal to existing ones goes
  // directly after the equal entry the halving search meets (after all of
  // them when they end the group). The entry gets keep_id when set, else
  // next_id.
  bool insert_entry();
  // Stores the changed current record at cur_pos; a changed key moves the
  // entry to its new place and the record keeps its id. The caller sets
  // old_id, old_text and log_code = "UP" first.
  bool update_record();
  // Removes the entry at cur_pos of the loaded group cur_group (the caller
  // logs "DE" before and calls renumber after).
  bool delete_entry();
  // Gives the id freed by delete_entry to the record that holds the
  // highest id, logging its entry with "IN" before and after.
  bool renumber();
  // For a run of many deletions: the group of every id's entry is taken
  // from the index in one pass, and renumber looks for the highest id
  // there first (a group that no longer holds it is passed for the search
  // by key). forget_entry_groups ends it.
  void map_entry_groups();
  void forget_entry_groups() { group_of_.clear(); }
  // Writes the current field values into the entry text at cur_pos and into
  // the data file, and logs the change.
  bool store_record();
  // Fills field_value(a..b) from dat_rec.
  void load_fields(int a, int b);

  // The key field's text in an entry text.
  Text key_of(const Text& entry) const;
  // The value a field with the copy mark (field_attr(16,f) = 1) had when it
  // was last stored or loaded.
  const Text& kept_value(int f) const;

 private:
  bool ready();
  Text prepared_key() const;
  Text group_key_of(const Text& key) const;
  void prepare_first_group();
  bool take_loaded_group();
  bool split();
  // The first block of a range of blocks_per_group blocks that no group
  // uses, or 0 when none is left.
  int free_block_range() const;
  bool room_for_split() const;
  void drop_group(int d);
  void keep(int f, const Text& value);
  // Moves the record `top` into `freed` when group g holds its entry: 1
  // moved, 0 not there (`last` is then the text of the group's last entry,
  // empty when it has none), -1 failed. A `hinted` group is only looked
  // at where that leaves the loaded group as it is.
  int move_top(int g, int top, int freed, Text& last, bool hinted);

  ViewFiles& files_;
  Host& host_;
  std::vector<Text> kept_;
  std::vector<std::int16_t> group_of_;  // by id: the group its entry was seen in (0: not known)
};

}  // namespace zel
