/*
 * Keeps the data file in memory as runs of kRun records, each read whole on first use. Both get
 * and prefetch reach a record through run_of, which does the reading; put changes the copy in a
 * run already read, or parks the record in written_ until run_of merges it in. After forget, runs
 * are read from the file again.
 */
#include "entry/read_ahead.h"

#include <algorithm>
#include <iterator>

namespace zel {

ReadAhead::ReadAhead(ViewFiles& view, FileSlots& files, int reclen)
    : view_(view), files_(files), reclen_(std::max(reclen, 0)) {
  view_.lend_data_copy(this);
}

ReadAhead::~ReadAhead() { view_.lend_data_copy(nullptr); }

// The pointer returned holds only until a later call grows runs_ or forget clears it.
const std::string* ReadAhead::run_of(long id) {
  if (reclen_ <= 0 || id < 1) return nullptr;
  const auto run = static_cast<std::size_t>((id - 1) / kRun);
  if (run >= runs_.size()) {
    runs_.resize(run + 1);
    read_.resize(run + 1, 0);
  }
  std::string& r = runs_[run];
  if (!read_[run]) {
    const long first = static_cast<long>(run) * kRun + 1;
    const FileError e = files_.read_records(view_slot::kData, first, kRun, r);
    // A run cut short by the end of the file still counts as read; get checks the size before it
    // copies.
    if (e != FileError::none && e != FileError::beyond_end) return nullptr;
    read_[run] = 1;
    // Parked records go over the bytes just read; one past the end of those bytes stays in
    // written_, where get looks next.
    for (auto it = written_.lower_bound(first); it != written_.end() && it->first < first + kRun;)
      it = place(r, it->first, it->second) ? written_.erase(it) : std::next(it);
  }
  return &r;
}

bool ReadAhead::get(long id, std::string& out) {
  const std::string* r = run_of(id);
  if (!r) return false;
  // With a reclen_ of 100, id 300 is in run 1 at offset 43 * 100 = 4300.
  const auto at = static_cast<std::size_t>((id - 1) % kRun) * static_cast<std::size_t>(reclen_);
  if (at + static_cast<std::size_t>(reclen_) <= r->size()) {
    out.assign(*r, at, static_cast<std::size_t>(reclen_));
    return true;
  }
  const auto w = written_.find(id);
  if (w == written_.end()) return false;
  out = w->second;
  return true;
}

void ReadAhead::prefetch(long id) {
  const std::string* r = run_of(id);
  if (!r) return;
  const auto at = static_cast<std::size_t>((id - 1) % kRun) * static_cast<std::size_t>(reclen_);
  if (at < r->size()) __builtin_prefetch(r->data() + at);
}

void ReadAhead::put(long id, const std::string& record) {
  if (reclen_ <= 0 || id < 1) return;
  const auto run = static_cast<std::size_t>((id - 1) / kRun);
  if (record.size() == static_cast<std::size_t>(reclen_) && run < runs_.size() && read_[run] &&
      place(runs_[run], id, record))
    return;
  // Blank-filled or cut to reclen_, so that it can't run into the next record.
  std::string rec = record;
  rec.resize(static_cast<std::size_t>(reclen_), ' ');
  if (run < runs_.size() && read_[run] && place(runs_[run], id, rec)) return;
  written_[id] = std::move(rec);
}

void ReadAhead::forget() {
  runs_.clear();
  read_.clear();
  written_.clear();
}

bool ReadAhead::place(std::string& run, long id, const std::string& rec) const {
  const auto at = static_cast<std::size_t>((id - 1) % kRun) * static_cast<std::size_t>(reclen_);
  if (at + rec.size() > run.size()) return false;
  run.replace(at, rec.size(), rec);
  return true;
}

}  // namespace zel
