// The multi-record update and delete that ZELASK prepares (run_mode 4 or
// 5): a walk over the view's records in key order from browse_pos that
// changes or deletes every record the query selects, the count of the
// records changed, and the hand-back. Every record is changed at most once
// in a run; the changes reach the disk in batches of many records, each one
// journaled change. Whatever way the run ends (the last record, F1-F3, a
// bad index entry, a failed write) the batches that were whole, the index
// group in memory and the control file go to disk before the count of
// their records is shown.

#include <algorithm>
#include <string>
#include <vector>

#include "entry/entry_session.h"
#include "entry/read_ahead.h"
#include "shared/state/convert.h"
#include "shared/eval/query_eval.h"
#include "shared/eval/query_fields.h"
#include "shared/eval/query_key_range.h"
#include "shared/forms/report_marks.h"
#include "shared/screen/line_editor.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

std::string trimmed(std::string s) {
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
  return s;
}

// How the walk ended.
enum class WalkEnd {
  done,         // the chain is exhausted, the key range is passed, or the file is empty
  interrupted,  // F1, F2 or F3 was waiting
  stopped,      // a bad index entry or a failed read or write
};

// The pages a batch holds at most: the set limit, and no more than
// kBatchBytes of pages of the view (data records and index blocks).
constexpr long kBatchBytes = 16L << 20;
// The bytes of the view's larger page: a data record or an index block.
long page_bytes(const EntrySession& s) { return std::max<long>({s.st.dat_reclen, 2L * s.st.block_words, 1L}); }
std::size_t batch_pages(const EntrySession& s) {
  return static_cast<std::size_t>(std::clamp<long>(kBatchBytes / page_bytes(s), 1, std::max(s.batch.pages, 1)));
}

// One run over the records. It keeps its own place in the walk: the
// position p (1-based, in key order along the chain) of the next entry to
// test. A deletion leaves the next entry at position p in the same group;
// a change that moves entries otherwise (a group that empties and leaves
// the chain, an update that changes the key) finds the place of position
// p again from the group table in memory; every other change goes on with
// the next entry. So no record is read twice for a change, and the cost of
// finding the place again is a pass over the group counts, not over the
// records.
// The changes go to disk in batches: one journaled change holds up to
// batch.records records (fewer once it holds batch.pages pages), so that
// a batch costs one journal append and one write-back. A batch is whole or
// taken back: a record whose change fails part-way takes its batch back
// with it, and the count covers the records of the batches that reached
// the disk. Any other stop (F1, a bad entry, a failed read, the end)
// commits the batch in progress first.
class MultiRun {
 public:
  explicit MultiRun(EntrySession& s)
      : s_(s),
        st_(s.st),
        deleting_(s.st.run_mode == 5),
        batch_records_(std::max(s.batch.records, 1)),
        batch_pages_(batch_pages(s)),
        ahead_(s.files, s.host.files(), s.st.dat_reclen),
        tested_(s.st) {
    s.files.expect_pages(batch_pages_, std::min(batch_pages_ * static_cast<std::size_t>(page_bytes(s)),
                                                static_cast<std::size_t>(kBatchBytes)));
  }

  bool deleting() const { return deleting_; }

  // The trimmed patterns; false when no field has one.
  bool take_patterns() {
    patterns_.assign(static_cast<std::size_t>(std::max<int>(st_.field_count, 0)) + 1, std::string());
    bool any = false;
    in_place_ = st_.ctl_dirty != 2;
    for (int f = 1; f <= st_.field_count; ++f) {
      if (s_.field_len(f) == 0 || st_.field_attr(attr::kRecordPos, f) < 1) continue;
      const std::string& pattern = patterns_[static_cast<std::size_t>(f)] = trimmed(st_.upd_value(f));
      if (pattern.empty()) continue;
      any = true;
      // A pattern on an indexed field, or on a field the record does not
      // take from this screen, goes the whole way of an update.
      in_place_ = in_place_ && !s_.is_indexed(f) &&
                  !(st_.screen_kind > 0 && (st_.field_attr(7, f) == 3 || st_.field_attr(6, f) != 2));
    }
    return any;
  }

  // The walk, with the batch in progress committed at its end.
  WalkEnd walk();
  int changed() const { return changed_; }

 private:
  WalkEnd walk_records();

  // A batch is begun by the first record it changes.
  void open_batch() {
    if (s_.files.changing()) return;
    s_.files.begin_change();
    batch_from_ = st_.browse_pos;
  }
  // One more record changed; the batch is committed at its limits.
  bool record_done() {
    ++in_batch_;
    if (in_batch_ < batch_records_ && s_.files.pages_held() < batch_pages_) return true;
    return close_batch();
  }
  // The batch in progress into the journal and the files; false when a
  // write failed (the batch is taken back, 05 shown).
  bool close_batch() {
    if (!s_.files.changing()) return true;
    if (!s_.files.commit_change()) {
      lose_batch();
      return false;
    }
    changed_ += in_batch_;
    in_batch_ = 0;
    return true;
  }
  // A record's change failed part-way: its batch is taken back.
  void drop_batch() {
    s_.files.abandon_change();
    lose_batch();
  }
  void lose_batch() {
    in_batch_ = 0;
    st_.browse_pos = batch_from_;
    failed_ = true;
  }

  // The group that holds position p and the number of entries before it;
  // false when p lies beyond the last entry.
  bool locate(int p, int& group, int& before) const {
    int counter = 0;
    int g = st_.group_count > 0 ? 1 : 0;
    for (int steps = 0; g >= 1 && g <= st_.group_count && steps < st_.group_count; ++steps) {
      const int count = st_.group_tab(2, g);
      if (counter + count >= p) {
        group = g;
        before = counter;
        return true;
      }
      counter += count;
      g = st_.group_tab(3, g);
    }
    return false;
  }

  // The indexed fields from the entry text (the query then needs no read).
  void values_from_entry(int i) {
    const std::string& text = st_.entry_text(i);
    for (int f = 1; f <= st_.field_count; ++f) {
      const int pos = st_.field_attr(attr::kIndexPos, f);
      if (pos < 1) continue;
      const auto at = std::min<std::size_t>(static_cast<std::size_t>(pos - 1), text.size());
      st_.field_value(f) = to_width(std::string_view(text).substr(at), s_.field_len(f));
    }
  }

  bool read_record(int id) {
    if (!s_.files.read_data_record(id)) return false;
    s_.upd.load_fields(1, st_.field_count);
    return true;
  }

  bool waiting_stop_key() {
    const int stop = zel::waiting_stop_key(s_.host);
    if (stop == 0) return false;
    s_.key_code = stop;
    return true;
  }

  // What a pattern makes of a field's value (cut or blank-filled to the
  // field's length): all blanks with a !, the pattern itself in a number
  // field, else the pattern's characters over the value's, * keeping one.
  void apply_pattern(int f, std::string& value) const {
    const std::string& pattern = patterns_[static_cast<std::size_t>(f)];
    const std::string& mask = st_.field_mask(f);
    if (pattern.find('!') != std::string::npos) {
      value.assign(value.size(), ' ');
    } else if (mask.size() == 2 && is_numeric_class(st_, mask[1])) {
      value = to_width(pattern, static_cast<int>(value.size()));
    } else {
      for (std::size_t i = 0; i < pattern.size() && i < value.size(); ++i)
        if (pattern[i] != '*') value[i] = pattern[i];
    }
  }

  // The patterns over the fields of the record read last, in its bytes,
  // and the record stored: a change of fields outside the index leaves the
  // record's entry as it is.
  bool change_in_place(int id) {
    if (!s_.files.ensure_sound()) return false;
    std::string& rec = st_.dat_rec;
    rec.resize(static_cast<std::size_t>(std::max<int>(st_.dat_reclen, 0)), ' ');
    for (int f = 1; f <= st_.field_count; ++f) {
      if (patterns_[static_cast<std::size_t>(f)].empty()) continue;
      const auto at = static_cast<std::size_t>(st_.field_attr(attr::kRecordPos, f) - 1);
      if (at >= rec.size()) continue;
      const auto len = static_cast<std::size_t>(s_.field_len(f));
      value_.assign(rec, at, len);
      value_.resize(len, ' ');
      apply_pattern(f, value_);
      std::copy_n(value_.begin(), std::min(len, rec.size() - at), rec.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return s_.files.write_data_record(id);
  }

  // The patterns over the loaded field values.
  void apply_patterns() {
    for (int f = 1; f <= st_.field_count; ++f) {
      const std::string& pattern = patterns_[static_cast<std::size_t>(f)];
      if (pattern.empty()) continue;
      std::string value = to_width(st_.field_value(f), s_.field_len(f));
      apply_pattern(f, value);
      st_.field_value(f) = value;
    }
  }

  EntrySession& s_;
  CommonState& st_;
  const bool deleting_;
  std::vector<std::string> patterns_;
  bool in_place_ = false;  // every pattern is on a field outside the index
  std::string value_;      // a field's value while change_in_place makes it
  const int batch_records_;
  const std::size_t batch_pages_;
  int changed_ = 0;          // records of the committed batches
  int in_batch_ = 0;         // records of the batch in progress
  std::int16_t batch_from_ = 1;  // browse_pos when the batch began
  bool failed_ = false;      // a batch was taken back: the run stops
  ReadAhead ahead_;
  const QueryFields tested_;  // the fields the query tests
};

WalkEnd MultiRun::walk() {
  if (deleting_) s_.upd.map_entry_groups();
  const WalkEnd end = walk_records();
  s_.upd.forget_entry_groups();
  if (failed_) return WalkEnd::stopped;
  return close_batch() ? end : WalkEnd::stopped;
}

WalkEnd MultiRun::walk_records() {
  RecordUpdate& upd = s_.upd;
  upd.keep_id = 0;
  upd.top_freed = 0;
  upd.update_mode = 1;
  upd.rebuild_entry = 0;
  // The key range ZELASK derived from the query when it handed over.
  const KeyBounds range = key_bounds(st_);
  const int op = range.op;
  // Ids already changed by this update: an entry that moved further on
  // with its new key is met again, and passed.
  std::vector<char> done(deleting_ ? 0 : static_cast<std::size_t>(std::max<int>(st_.last_id, 0)) + 1, 0);

  int p = std::max<int>(st_.browse_pos, 1);
  int g = 0, before = 0;
  bool placed = false;
  bool again = false;  // the walk goes on in the group of the last pass
  for (;;) {
    if (!placed && !locate(p, g, before)) return WalkEnd::done;
    placed = true;
    const int count = st_.group_tab(2, g);
    const int next = st_.group_tab(3, g);
    // A group whose highest key lies below the range holds nothing of it.
    if (range.on() && (op == 1 || op == 4 || op == 5) && range.compare_group(st_.group_key(g)) < 0) {
      p = before + count + 1;
      if (next < 1 || next > st_.group_count) return WalkEnd::done;
      g = next;
      before += count;
      again = false;
      continue;
    }
    if (!s_.files.load_group(g)) return WalkEnd::stopped;
    // The records of the group's entries are read one after another below:
    // their bytes are asked of the memory together first (once per group:
    // after a deletion the walk goes on in the same group).
    if (st_.key_range_on != 1 && !again)
      for (int i = p - before; i <= st_.loaded_count; ++i)
        if (st_.entry_id(i) >= 1 && st_.entry_id(i) <= st_.last_id) ahead_.prefetch(st_.entry_id(i));
    bool moved = false, stay = false;
    for (int i = p - before; i <= st_.loaded_count; ++i) {
      p = before + i;
      const int id = st_.entry_id(i);
      if (range.on()) {
        const int ek = range.compare_key(upd.key_of(st_.entry_text(i)));
        if (ek > 0 && op <= 3) return WalkEnd::done;
        if (ek < 0 && op >= 4) continue;
      }
      if (id < 1 || id > st_.last_id) {
        show_message(s_.host, "36-" + int_print(p) + int_print(id) + " BAD DATA");
        return WalkEnd::stopped;
      }
      // A record this update changed and moved further on is passed.
      if (!done.empty() && static_cast<std::size_t>(id) < done.size() && done[static_cast<std::size_t>(id)]) continue;
      // The query tests the indexed fields from the entry text, or only the
      // fields it names from the record; every field is loaded only for a
      // record it selects.
      const bool from_entry = st_.key_range_on == 1;
      const bool querying = !st_.query.empty();
      if (from_entry) {
        values_from_entry(i);
      } else if (!(querying ? s_.files.read_data_record(id) : read_record(id))) {
        return WalkEnd::stopped;
      }
      if (waiting_stop_key()) return WalkEnd::interrupted;
      st_.browse_pos = static_cast<std::int16_t>(p + 1);
      if (querying) {
        bool error = false;
        if (from_entry ? evaluate_query(s_.host, error) == 0 : tested_.evaluate(s_.host, error) == 0) continue;
      }
      if (in_place_ && !deleting_) {
        if (from_entry && !s_.files.read_data_record(id)) return WalkEnd::stopped;
        open_batch();
        if (!change_in_place(id)) {
          drop_batch();
          return WalkEnd::stopped;
        }
        if (!record_done()) return WalkEnd::stopped;
        continue;
      }
      // A deletion needs no field values.
      if (from_entry && !(deleting_ ? s_.files.read_data_record(id) : read_record(id))) return WalkEnd::stopped;
      if (!from_entry && querying && !deleting_) s_.upd.load_fields(1, st_.field_count);
      upd.cur_group = g;
      upd.cur_pos = i;
      if (deleting_) {
        // Deleted and renumbered whole, or the batch is taken back.
        open_batch();
        const int groups = st_.group_count;
        s_.files.log_line("DE", id, st_.entry_text(i));
        const bool deleted = upd.delete_entry();
        st_.dat_rec.clear();
        if (!deleted || !upd.renumber()) {
          drop_batch();
          return WalkEnd::stopped;
        }
        const bool dropped = st_.group_count != groups;
        st_.ctl_dirty = 1;
        st_.dat_rec.clear();
        if (!record_done()) return WalkEnd::stopped;
        if (st_.next_id == 1) return WalkEnd::done;
        // The entry after the deleted one now holds position p: in the
        // same group, unless the group emptied and left the chain (the
        // groups after it are numbered anew).
        if (dropped) moved = true;
        stay = !dropped;
        break;
      }
      upd.log_code = "UP";
      upd.old_id = id;
      upd.old_text = st_.entry_text(i);
      const std::string old_key = upd.key_of(upd.old_text);
      apply_patterns();
      const std::string new_key = to_width(prepare_for_storage(st_, st_.field_value(st_.key_field)), st_.key_len);
      open_batch();
      if (!upd.update_record()) {
        drop_batch();
        return WalkEnd::stopped;
      }
      done[static_cast<std::size_t>(id)] = 1;
      if (!record_done()) return WalkEnd::stopped;
      if (new_key != old_key) {
        // The entry left position p: the entry after it, or one already
        // tested, holds it now; the changed one is passed where it is met.
        moved = true;
        break;
      }
    }
    again = stay;
    if (moved) {
      placed = false;
      continue;
    }
    if (stay) continue;
    p = before + count + 1;
    if (next < 1 || next > st_.group_count) return WalkEnd::done;
    before += count;
    g = next;
  }
}

}  // namespace

void EntrySession::multi_record_run() {
  MultiRun run(*this);
  if (st.return_code != 7) st.return_code = 2;
  files.compute_geometry();
  if (!files.field_index_buffer() || !files.field_data_buffer()) {
    show_cannot_read(host, st.dat_name);
    leave_without_task();
  }
  const int item = run.deleting() ? 14 : 40;
  clear_message_area(host);
  host.screen().print(" MULTI RECORD " + st.text_table(2, item) + "IN PROGRESS");
  host.keyboard().show(host.screen());

  const bool nothing_to_do = run.deleting() ? st.query.empty() : !run.take_patterns();
  if (nothing_to_do) return_to_ask();

  key_code = 0;
  const WalkEnd end = run.walk();
  const bool changed = st.ctl_dirty == 1;

  // The files first, on every way out: the loaded group, then the counters.
  if (st.group_dirty == 1 && st.next_id != 1 && st.loaded_group != 0) files.write_back_group();
  const bool stored = files.write_control_file();

  clear_message_area(host);
  host.screen().print(int_print(run.changed()) + " RECORDS " + (run.deleting() ? "DELETED" : "UPDATED"));
  pause(host);

  if (!stored) {
    host.files().close_all();
    leave_without_task();
  }
  if (changed) mark_report_views(host);
  int indexed = 0;
  for (int f = 1; f <= st.field_count; ++f) indexed += is_indexed(f) ? 1 : 0;
  if (changed && indexed > 1) {
    host.files().close(view_slot::kData);
    host.files().close(view_slot::kIndex);
    host.files().close(view_slot::kLog);
    st.dat_rec.clear();
    st.return_code = static_cast<std::int16_t>(key_code);
    st.state_code = 104;
    host.start(st.pgm_path + "ZELHUB");
  }
  if (st.multi_flag == 1) {
    st.multi_flag = 0;
    st.return_code = 7;
    return_to_ask();
  }
  if (end == WalkEnd::interrupted && key_code == key_code::kF1) return_to_ask();
  st.return_code = static_cast<std::int16_t>(key_code);
  st.state_code = 0;
  host.files().close_all();
  host.start(st.pgm_path + "ZELHUB");
}

// Back to ZELASK with the code it left with. The view's files stay open,
// as ZELHUB opened them for ZELASK: another run or a report follows on them.
void EntrySession::return_to_ask() {
  st.state_code = st.out_kind;
  if (st.dat_rec.empty()) st.dat_rec.assign(static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0)), ' ');
  host.start(st.pgm_path + "ZELASK");
}

}  // namespace zel
