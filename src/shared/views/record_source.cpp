/*
 * Feeds a report one record per call, either from the sorted reader or by walking the index groups
 * from group 1 along their links. A successful open_sorted() has to come before the first next()
 * for sorted order; without it the chain is walked. On the chain, a group's entries are copied
 * into ids_ and texts_, tested in turn, and the data record is fetched only for an entry that
 * passed the tests its text allows. The walk shares browse_pos with the view's state, so a run can
 * start part way in.
 */
#include "shared/views/record_source.h"

#include <algorithm>

#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/eval/query_eval.h"
#include "shared/eval/query_key_range.h"
#include "shared/views/record_update.h"
#include "shared/state/screen_frame.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

std::string head(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(n, s.size())));
  out.resize(n, ' ');
  return out;
}

// The first n characters of the key in an entry text.
std::string entry_key(const CommonState& st, const Text& entry, int n) {
  // Index positions count from 1. One beyond the end of the text is cut back to the end, which
  // gives an all-blank key instead of an out-of-range substr.
  const int pos = std::max<int>(st.field_attr(attr::kIndexPos, st.key_field), 1);
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(pos - 1), entry.size());
  return head(std::string_view(entry).substr(at), static_cast<std::size_t>(std::max(std::min<int>(n, st.key_len), 0)));
}

}  // namespace

namespace {
// A data file up to this size is read into memory once for the report.
constexpr std::size_t kCacheBytes = 8u << 20;
}  // namespace

RecordSource::RecordSource(Host& host, ViewFiles& files, bool use_start_key, const Text& start_key)
    : host_(host),
      files_(files),
      fields_(std::make_unique<RecordUpdate>(files)),
      use_start_key_(use_start_key),
      start_key_(start_key) {}

RecordSource::~RecordSource() {
  if (sorted_) host_.files().close(sort_slot::kIndex);
}

bool RecordSource::open_sorted() {
  CommonState& st = host_.state();
  // The header of the control file speaks for the sort; the counters of the
  // view stay those of its own files.
  const auto last_id = st.last_id, capacity = st.group_capacity, records = st.record_count;
  const bool read = read_sort_control(host_, control_);
  // The sort is current only while its last id and record count equal the view's: one made at 120
  // records is refused once the view counts 121.
  const bool current = read && control_.last_id == last_id && control_.record_count == records;
  // Reading the sort's control file overwrites these counters, so they go back before any of the
  // returns below.
  st.last_id = last_id;
  st.group_capacity = capacity;
  st.record_count = records;
  if (!read) {
    host_.files().close(sort_slot::kIndex);
    return false;
  }
  if (!current) {
    host_.files().close(sort_slot::kIndex);
    show_message(host_, "66-THE SORTED FILE IS OLDER THAN THE DATA FILE, SORT AGAIN");
    return false;
  }
  // Set before the index is opened, so that the destructor closes the slot even when the opening
  // fails.
  sorted_ = true;
  if (!host_.files().is_open(sort_slot::kIndex) && open_sort_index(host_) != FileError::none) {
    show_message(host_, "59-CANNOT READ FILE " + sort_index_name(st).substr(0, sort_index_name(st).size() - 4));
    return false;
  }
  st.browse_pos = 1;
  reader_ = std::make_unique<SortedReader>(host_, control_);
  return true;
}

RecordSource::Got RecordSource::next() { return sorted_ ? next_sorted() : next_unsorted(); }

RecordSource::Got RecordSource::bad(int position, int id) {
  CommonState& st = host_.state();
  Screen& scr = host_.screen();
  scr.locate(st.msg_row, st.win_col);
  scr.set_colour(7, 0);
  scr.print("36-" + int_print(position) + int_print(id) + " BAD DATA");
  pause(host_);
  return Got::bad_data;
}

void RecordSource::fill_cache() {
  // Set before the attempt: a file that is too large or unreadable is not tried again for each
  // record.
  cache_tried_ = true;
  const CommonState& st = host_.state();
  const std::size_t bytes = static_cast<std::size_t>(std::max<int>(st.last_id, 0)) * static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0));
  // 16,384 records of 512 bytes are exactly 8,388,608 bytes and are still cached; one more is not.
  if (bytes == 0 || bytes > kCacheBytes) return;
  const FileError e = host_.files().read_records(view_slot::kData, 1, st.last_id, cache_);
  // A short read keeps what arrived; read_record() fetches the records beyond it singly.
  if (e != FileError::none && e != FileError::beyond_end) cache_.clear();
}

RecordSource::Got RecordSource::read_record(int id, bool query_fields_only) {
  CommonState& st = host_.state();
  if (!cache_tried_) fill_cache();
  const std::size_t len = static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0));
  const std::size_t at = static_cast<std::size_t>(id - 1) * len;
  // With 100-byte records, id 3 starts at byte 200 and needs 300 bytes in the cache. Otherwise the
  // record is read from the file.
  if (id >= 1 && len > 0 && at + len <= cache_.size()) {
    st.dat_rec.assign(cache_, at, len);
  } else if (!files_.read_data_record(id)) {
    return Got::failed;
  }
  if (query_fields_only) {
    // The query judges the record itself (see next_unsorted).
    if (!query_fields_) query_fields_.emplace(st);
  } else {
    fields_->load_fields(1, st.field_count);
  }
  // Also set for a record the query then rejects, so id() is meaningful only after next() has
  // returned a record.
  id_ = id;
  return Got::record;
}

RecordSource::Got RecordSource::next_sorted() {
  const int id = reader_->next();
  if (id == 0) return Got::end;
  if (id < 0) {
    if (reader_->read_error()) return Got::failed;
    // The reader does not keep a number it refuses; the entry is shown by its position.
    return bad(reader_->position(), 0);
  }
  return read_record(id);
}

bool RecordSource::load_entries(int g) {
  CommonState& st = host_.state();
  const int count = st.group_tab(2, g);
  ids_.clear();
  texts_.clear();
  at_ = 0;
  // The group held in memory may have changes not yet on disk, so its entries come from the state.
  // At -1, group 1 exists in memory only.
  if (st.loaded_group == g || (st.loaded_group == -1 && g == 1)) {
    for (int i = 1; i <= std::min<int>(st.loaded_count, count); ++i) {
      ids_.push_back(st.entry_id(i));
      texts_.push_back(st.entry_text(i));
    }
    return true;
  }
  const IndexGeometry geo = files_.geometry();
  if (!geo.usable()) return false;
  FileSlots& files = host_.files();
  // Blocks are read until the group's count is reached: 25 entries at 10 slots a block take two
  // full blocks and 5 slots of a third. The group loaded in the state is left alone.
  for (int b = 0; static_cast<int>(ids_.size()) < count && b < geo.blocks_per_group; ++b) {
    const FileError e = files.get(view_slot::kIndex, st.group_tab(1, g) + b);
    if (e != FileError::none && e != FileError::beyond_end) {
      show_cannot_read(host_, st.ind_name);
      return false;
    }
    const std::string& block = files.buffer(view_slot::kIndex);
    for (int s = 0; s < geo.slots_per_block && static_cast<int>(ids_.size()) < count; ++s) {
      const std::size_t at = static_cast<std::size_t>(s * geo.slot_width);
      if (at + static_cast<std::size_t>(geo.slot_width) > block.size()) break;
      // A slot is a two-byte record id followed by the entry text.
      ids_.push_back(bytes_int16(std::string_view(block).substr(at, 2)));
      texts_.push_back(block.substr(at + 2, static_cast<std::size_t>(geo.text_len)));
    }
  }
  return true;
}

bool RecordSource::qualifies(bool& error) {
  if (host_.state().query.empty()) return true;
  return evaluate_query(host_, error) == 1;
}

RecordSource::Got RecordSource::next_unsorted() {
  CommonState& st = host_.state();
  if (st.browse_pos < 1) st.browse_pos = 1;
  const KeyBounds range = key_bounds(st);
  const int op = range.op;
  for (;;) {
    if (at_ < ids_.size()) {
      const std::size_t i = at_++;
      ++counter_;
      // With browse_pos 8, entries 1 to 7 are only counted; the eighth is tested and browse_pos
      // becomes 9.
      if (counter_ < st.browse_pos) continue;
      const Text& text = texts_[i];
      if (range.on()) {
        const int ek = range.compare_key(entry_key(st, text, st.key_len));
        // Keys ascend along the chain, so the first one above an upper bound ends the walk. For op
        // 1 to 3 a key below the bound is not dropped here but goes on to the start key and query
        // tests.
        if (ek > 0 && op <= 3) return Got::end;
        if (ek < 0 && op >= 4) {
          st.browse_pos = static_cast<std::int16_t>(counter_ + 1);
          continue;
        }
      }
      st.browse_pos = static_cast<std::int16_t>(counter_ + 1);
      // Both sides are cut to the key length: a 12-character start key on an 8-character key
      // compares 8.
      if (use_start_key_ && entry_key(st, text, static_cast<int>(start_key_.size())) !=
                                head(start_key_, std::min<std::size_t>(start_key_.size(), static_cast<std::size_t>(std::max<int>(st.key_len, 0)))))
        continue;
      const int id = ids_[i];
      if (id < 1 || id > st.last_id) return bad(counter_, id);
      bool error = false;
      // Only the indexed fields are filled from the entry text; any other field still holds an
      // earlier value, so the query here must name indexed fields alone. read_record() then loads
      // them all.
      if (st.key_range_on == 1 && !st.query.empty()) {
        for (int f = 1; f <= st.field_count; ++f) {
          const int pos = st.field_attr(attr::kIndexPos, f);
          if (pos <= 0) continue;
          const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(pos - 1), text.size());
          st.field_value(f) = head(std::string_view(text).substr(at), static_cast<std::size_t>(std::max<int>(st.field_attr(3, f), 0)));
        }
        if (!qualifies(error)) {
          if (error) return Got::failed;
          continue;
        }
        return read_record(id);
      }
      // The fields the query tests first; the others once it qualifies.
      const bool query = !st.query.empty();
      const Got got = read_record(id, query);
      if (got != Got::record) return got;
      if (query && query_fields_->evaluate(host_, error) == 0) {
        if (error) return Got::failed;
        continue;
      }
      // Until here the record was only in dat_rec; the report needs its field values.
      if (query) fields_->load_fields(1, st.field_count);
      return Got::record;
    }
    // The next group along the chain.
    if (!started_) {
      started_ = true;
      group_ = st.group_count > 0 ? 1 : 0;
    } else if (group_ != 0) {
      group_ = st.group_tab(3, group_);
    }
    // No chain is longer than the group count, so counting steps ends a walk whose links form a
    // loop.
    if (group_ < 1 || group_ > st.group_count || ++steps_ > st.group_count) return Got::end;
    const int count = st.group_tab(2, group_);
    // A group lying wholly before browse_pos is passed without reading its blocks: 40 counted plus
    // 20 entries is below 61.
    if (counter_ + count < st.browse_pos) {
      counter_ += count;
      continue;
    }
    if (range.on()) {
      const int gk = range.compare_group(st.group_key(group_));
      // A group's key is that of its last entry; if that is below the bound, so is the whole
      // group.
      if ((op == 1 || op == 4 || op == 5) && gk < 0) {
        counter_ += count;
        st.browse_pos = static_cast<std::int16_t>(counter_ + 1);
        continue;
      }
      if (op == 2 || op == 3) {
        // The first group ending above the bound can still begin within it, later ones cannot.
        // With bound M and groups ending in K, P and T, the first two are loaded and T ends the
        // walk.
        if (past_first_above_) return Got::end;
        if (gk > 0) past_first_above_ = true;
      }
    }
    if (!load_entries(group_)) return Got::failed;
  }
}

}  // namespace zel
