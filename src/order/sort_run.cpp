/*
 * Collects one sort key per scanned record and writes the sorted index once the scan has ended
 * well. The key plan fixes the key length, the geometry follows from it, and the keys pass through
 * a buffer into the index batch by batch. From the moment the index slot is open, each way out
 * closes it. A plain return of the fresh outcome means failed, since that is its default kind.
 */
#include "order/sort_run.h"

#include <algorithm>

#include "order/record_scan.h"
#include "order/sort_index.h"
#include "shared/eval/sort_key_plan.h"
#include "shared/state/common_state.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"
#include "shared/views/screen_file.h"

namespace zel {

int sort_batch_size(const CommonState& st) {
  if (st.sort_key_len <= 0) return 1;
  // A key length of 64 gives 2000 / 64 = 31, and a group capacity of 20 lowers that to 20. A key
  // longer than 2000 gives 0, which the last line raises to 1.
  int n = 2000 / st.sort_key_len;
  if (st.cfg_group_capacity > 0) n = std::min<int>(n, st.cfg_group_capacity);
  return std::max(n, 1);
}

SortOutcome sort_records(ViewFiles& files, int batch_size) {
  Host& host = files.host();
  CommonState& st = host.state();
  SortOutcome out;
  const SortKeyPlan plan(st, host.clock().today());
  if (plan.key_len() == 0) {
    st.sort_key_len = 0;
    out.kind = SortOutcome::Kind::no_keys;
    return out;
  }
  // Must be stored before the next line, because sort_geometry gets the state as its only input.
  st.sort_key_len = static_cast<std::int16_t>(plan.key_len());
  const SortGeometry geo = sort_geometry(st);
  if (!geo.usable()) {
    out.kind = SortOutcome::Kind::key_too_long;
    return out;
  }
  if (!files.ensure_sound()) return out;
  if (open_sort_index(host) != FileError::none) {
    show_message(host, "60-CANNOT STORE FILE " + without_extension(sort_index_name(st)));
    return out;
  }
  SortIndex index(geo);
  std::vector<SortEntry> buffer;
  const std::size_t batch = static_cast<std::size_t>(std::max(batch_size, 1));
  buffer.reserve(batch);
  bool full = false;
  // After the first refused insert the rest of the batch is skipped, yet the buffer is still
  // emptied.
  auto flush = [&] {
    for (SortEntry& e : buffer)
      if (!full && !index.insert(e.record, std::move(e.key))) full = true;
    buffer.clear();
  };
  RecordScan scan(files);
  for (;;) {
    const RecordScan::Step s = scan.next();
    if (s == RecordScan::Step::end) break;
    if (s == RecordScan::Step::bad_data) {
      host.files().close(sort_slot::kIndex);
      out.kind = SortOutcome::Kind::bad_data;
      out.position = scan.position();
      out.id = scan.id();
      return out;
    }
    if (s == RecordScan::Step::failed) {
      host.files().close(sort_slot::kIndex);
      return out;
    }
    buffer.push_back({static_cast<std::int16_t>(scan.id()), plan.key(st)});
    if (buffer.size() >= batch) flush();
    if (full) break;
  }
  // Inserts the last, partly filled batch: 250 records in batches of 100 leave 50 for this call.
  flush();
  out.entries = index.entries();
  if (full) {
    host.files().close(sort_slot::kIndex);
    out.kind = SortOutcome::Kind::too_many;
    return out;
  }
  if (index.entries() == 0) {
    host.files().close(sort_slot::kIndex);
    out.kind = SortOutcome::Kind::none_found;
    return out;
  }
  const bool written = index.write(host, st.last_id, st.record_count);
  host.files().close(sort_slot::kIndex);
  out.kind = written ? SortOutcome::Kind::sorted : SortOutcome::Kind::failed;
  return out;
}

}  // namespace zel
