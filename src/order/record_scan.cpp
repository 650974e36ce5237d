/*
 * Delivers one record per next() call, resuming where the last call stopped. A group is weighed by
 * its count and key before it is loaded, so groups passed over cost no read. Its entries then meet
 * the key range, the id check and the query in turn. The scan keeps its place in its members, but
 * the loaded group, the field values and key_first_group sit in the common state.
 */
#include "order/record_scan.h"

#include <algorithm>

#include "shared/state/common_state.h"
#include "shared/state/host.h"
#include "shared/eval/query_eval.h"
#include "shared/eval/query_fields.h"
#include "shared/eval/query_key_range.h"
#include "shared/screen/view_display.h"

namespace zel {
namespace {

std::string head(std::string_view s, int n) {
  std::string out(s.substr(0, std::min<std::size_t>(s.size(), static_cast<std::size_t>(std::max(n, 0)))));
  out.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
  return out;
}

}  // namespace

RecordScan::RecordScan(ViewFiles& files, bool test_query)
    : files_(files), host_(files.host()), test_query_(test_query) {}

bool RecordScan::load_fields(int id) {
  if (!files_.read_data_record(id)) return false;
  CommonState& st = host_.state();
  for (int f = 1; f <= st.field_count; ++f) load_field_from_record(st, f);
  return true;
}

RecordScan::Step RecordScan::next() {
  CommonState& st = host_.state();
  const KeyBounds range = key_bounds(st);
  const int op = range.op;
  const int key_at = st.field_attr.contains(attr::kIndexPos, st.key_field)
                         ? std::max<int>(st.field_attr(attr::kIndexPos, st.key_field), 1) - 1
                         : 0;
  const bool by_entry = test_query_ && st.key_range_on == 1 && !st.query.empty();
  while (!ended_) {
    if (!in_group_) {
      // steps_ counts the groups visited, so a chain that loops back still ends after group_count
      // of them.
      if (group_ < 1 || group_ > st.group_count || ++steps_ > st.group_count) {
        ended_ = true;
        break;
      }
      const int count = st.group_tab(2, group_);
      // With browse_pos 25 and groups of 10, two groups are passed unread (counter_ 20); the third
      // starts at entry 5 with counter_ 24, which taking the entry raises to 25.
      if (counter_ + count < st.browse_pos) {
        counter_ += count;
        group_ = st.group_tab(3, group_);
        continue;
      }
      if (range.on()) {
        const int gk = range.compare_group(st.group_key(group_));
        if ((op == 1 || op == 4 || op == 5) && gk < 0) {
          counter_ += count;
          group_ = st.group_tab(3, group_);
          continue;
        }
        // The first group above the value is still read, as it may hold entries within the range;
        // key_first_group marks it, and the next group ends the scan. For these operators it must
        // be 0 at the start, or nothing is delivered.
        if (op == 2 || op == 3) {
          if (st.key_first_group != 0) {
            ended_ = true;
            break;
          }
          if (gk > 0) st.key_first_group = static_cast<std::int16_t>(group_);
        }
      }
      if (!files_.load_group(group_)) return Step::failed;
      entry_ = std::max(1, st.browse_pos - counter_);
      counter_ += entry_ - 1;
      in_group_ = true;
    }
    if (entry_ > st.loaded_count) {
      in_group_ = false;
      group_ = st.group_tab(3, group_);
      continue;
    }
    const int i = entry_++;
    // Counted before the tests, so position() stays right across skipped entries.
    ++counter_;
    const std::string& entry = st.entry_text(i);
    if (range.on()) {
      const int ek = range.compare_key(key_at < static_cast<int>(entry.size()) ? std::string_view(entry).substr(static_cast<std::size_t>(key_at)) : std::string_view());
      if (ek > 0 && op <= 3) {
        ended_ = true;
        break;
      }
      if (ek < 0 && (op >= 4 || op == 1)) continue;
    }
    id_ = st.entry_id(i);
    if (id_ < 1 || id_ > st.last_id) return Step::bad_data;
    if (!test_query_) return Step::record;
    if (by_entry) {
      // Index positions are 1-based: position 4 with length 5 turns the entry ABCDE into DE padded
      // to five characters.
      for (int f = 1; f <= st.field_count; ++f) {
        const int pos = st.field_attr(attr::kIndexPos, f);
        if (pos > 0)
          st.field_value(f) = head(std::string_view(entry).substr(std::min<std::size_t>(static_cast<std::size_t>(pos - 1), entry.size())),
                                   st.field_attr(attr::kLength, f));
      }
    } else if (!st.query.empty()) {
      // Only the fields the query tests, until the record qualifies.
      if (!query_fields_) query_fields_.emplace(st);
      if (!files_.read_data_record(id_)) return Step::failed;
      bool error = false;
      const int pass = query_fields_->evaluate(host_, error);
      if (error) return Step::failed;
      if (pass == 0) continue;
    } else if (!load_fields(id_)) {
      return Step::failed;
    }
    if (by_entry && !st.query.empty()) {
      bool error = false;
      const int pass = evaluate_query(host_, error);
      if (error) return Step::failed;
      if (pass == 0) continue;
    }
    // The data record is read only once the entry has passed the query; its values replace those
    // cut from the entry.
    if (by_entry && !load_fields(id_)) return Step::failed;
    if (!by_entry && !st.query.empty())
      for (int f = 1; f <= st.field_count; ++f) load_field_from_record(st, f);
    return Step::record;
  }
  return Step::end;
}

}  // namespace zel
