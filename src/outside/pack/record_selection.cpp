// The records and fields of an extract (declared in record_selection.h).

#include "outside/pack/record_selection.h"

#include <algorithm>

#include "outside/pack/pack_host.h"
#include "shared/state/common_state.h"
#include "shared/eval/query_key_range.h"
#include "shared/views/record_source.h"
#include "shared/eval/sort_key_plan.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {

namespace {

// Takes every pending message off the pack, so the earlier ones are dropped and only the newest
// explains the failure; `fallback` serves when none was shown.
std::string last_message(PackHost& pack, const std::string& fallback) {
  const std::vector<std::string> m = pack.take_messages();
  return m.empty() ? fallback : m.back();
}

}  // namespace

std::vector<SelectedRecord> select_records(PackHost& pack) {
  CommonState& st = pack.state();
  Host& host = pack.host();
  std::vector<SelectedRecord> out;
  // Ids start at 1 and next_id is one past the last, so 1 or less means no records, and no file is
  // opened.
  if (st.next_id <= 1) return out;
  // Clears the range an earlier query may have left in the state; without a query nothing sets it
  // again and the whole index is read.
  st.browse_pos = 1;
  st.key_range_on = 0;
  st.key_op = 0;
  st.key_first_group = 0;
  if (!st.query.empty()) derive_query_key_range(st);
  ViewFiles files(host);
  if (files.open_index() != FileError::none || !files.read_group_table())
    throw JobError(last_message(pack, "the index of " + st.scr_name + " cannot be read"));
  if (files.open_data() != FileError::none)
    throw JobError(last_message(pack, "the data file " + st.dat_name + " cannot be opened"));
  const bool sorted = st.sort_key_len > 0;
  std::vector<Text> keys;
  {
    RecordSource source(host, files, false, Text());
    const SortKeyPlan plan(st, host.clock().today());
    for (;;) {
      const RecordSource::Got got = source.next();
      if (got == RecordSource::Got::end) break;
      if (got != RecordSource::Got::record)
        throw JobError(last_message(pack, "the records of " + st.scr_name + " cannot be read"));
      out.push_back({source.id(), st.dat_rec});
      // The key is built from the state while it still holds this record, so it must come before
      // the next call of next(). keys[i] belongs to out[i].
      if (sorted) keys.push_back(plan.key(st));
    }
  }
  // Sorts positions rather than records, so keys and records stay paired: keys B, A, B give the
  // order 1, 0, 2. The stable sort leaves records with equal keys in the order they were read.
  if (sorted && !keys.empty()) {
    std::vector<std::size_t> order(out.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<SelectedRecord> in_order;
    in_order.reserve(out.size());
    for (std::size_t i : order) in_order.push_back(std::move(out[i]));
    out.swap(in_order);
  }
  pack.take_messages();
  return out;
}

std::vector<int> output_fields(const CommonState& st) {
  std::vector<int> marked, stored;
  for (int f = 1; f <= st.field_count; ++f) {
    // A field without a length or record position is passed over even when marked.
    if (st.field_attr(attr::kLength, f) <= 0 || st.field_attr(attr::kRecordPos, f) <= 0) continue;
    stored.push_back(f);
    if (st.field_selected(f) == 1) marked.push_back(f);
  }
  return marked.empty() ? stored : marked;
}

std::string field_text(const CommonState& st, const std::string& rec, int f) {
  // Positions count from 1: position 11, length 5 starts at offset 10. A 12-byte record yields two
  // characters there, padded with three blanks.
  const auto pos = static_cast<std::size_t>(st.field_attr(attr::kRecordPos, f) - 1);
  const auto len = static_cast<std::size_t>(st.field_attr(attr::kLength, f));
  std::string v = pos < rec.size() ? rec.substr(pos, len) : std::string();
  v.resize(len, ' ');
  return v;
}

}  // namespace zel
