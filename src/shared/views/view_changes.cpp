// The acknowledged changes of ViewFiles: the pages a change writes are
// held until the change is whole, go into the view's journal, then into
// the index and data files (see view_journal.h and docs/storage.md).

#include <algorithm>
#include <bit>

#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/views/view_files.h"

namespace zel {
namespace {

constexpr std::size_t kLogBatch = 16384;  // bytes of log lines held back at most
constexpr long kRunGap = 2048;            // bytes between two pages written in one run at most
constexpr long kRunBytes = 256L << 10;    // bytes of one run at most (its buffer serves every run)

}  // namespace

void ViewFiles::remove_journal() {
  const CommonState& st = host_.state();
  const std::string jn = journal_name(st.ctl_name);
  if (jn.empty()) return;
  FileSlots& files = host_.files();
  const std::string name = name_in_data_dir(st, jn);
  if (files.is_open(view_slot::kJournal)) files.close(view_slot::kJournal);
  // A journal left behind (or brought back by a power loss, so its removal
  // need not be forced to the disk) holds only changes the files hold
  // already; replaying them again at the next start gives the same files.
  if (file_exists(host_.drives(), name)) files.remove(name, false);
}

bool ViewFiles::held(int slot) const {
  return staging_ && (slot == view_slot::kIndex || slot == view_slot::kData);
}

const ViewFiles::HeldPage* ViewFiles::held_page(int slot, long record) const {
  if (!held(slot)) return nullptr;
  const long at = pending_at_[slot == view_slot::kIndex ? 0 : 1].find(record);
  return at < 0 ? nullptr : &held_[static_cast<std::size_t>(at)];
}

long ViewFiles::PagePlaces::find(long record) const {
  if (record >= 0 && record < kNear) {
    const auto r = static_cast<std::size_t>(record);
    if (r / 64 >= marks_.size() || !((marks_[r / 64] >> (r % 64)) & 1)) return -1;
    return static_cast<long>(place_[r]);
  }
  const auto it = far_.find(record);
  return it == far_.end() ? -1 : static_cast<long>(it->second);
}

std::pair<std::size_t, bool> ViewFiles::PagePlaces::add(long record, std::size_t place) {
  if (record >= 0 && record < kNear) {
    const auto r = static_cast<std::size_t>(record);
    if (r >= place_.size()) {
      const std::size_t n = std::min<std::size_t>(kNear, std::max(r + 1, place_.size() * 2));
      place_.resize(n);
      marks_.resize((n + 63) / 64, 0);
    }
    std::uint64_t& word = marks_[r / 64];
    const std::uint64_t bit = std::uint64_t{1} << (r % 64);
    if (word & bit) return {place_[r], false};
    word |= bit;
    low_ = std::min(low_, r / 64);
    high_ = std::max(high_, r / 64 + 1);
    place_[r] = static_cast<std::uint32_t>(place);
    return {place, true};
  }
  const auto [it, fresh] = far_.try_emplace(record, place);
  return {it->second, fresh};
}

bool ViewFiles::PagePlaces::in_order(std::vector<std::pair<std::uint64_t, std::size_t>>& out, std::uint64_t tag) const {
  if (!far_.empty()) return false;
  for (std::size_t w = low_; w < high_; ++w)
    for (std::uint64_t bits = marks_[w]; bits != 0; bits &= bits - 1) {
      const std::size_t r = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      out.push_back({tag | r, place_[r]});
    }
  return true;
}

FileError ViewFiles::fetch(int slot, long record, bool cached) {
  FileSlots& files = host_.files();
  if (const HeldPage* p = held_page(slot, record)) {
    files.buffer(slot) = bytes_of(*p);
    return FileError::none;
  }
  if (cached) return files.get(slot, record);
  std::string bytes;
  const FileError e = files.read_records(slot, record, 1, bytes);
  if (e == FileError::none) files.buffer(slot) = std::move(bytes);
  return e;
}

void ViewFiles::note_on_disk(long record, std::string_view bytes) {
  // Only the blocks of the group read last are kept.
  if (!on_disk_valid_ || record < on_disk_first_ || record - on_disk_first_ >= static_cast<long>(on_disk_.size()))
    return;
  if (host_.files().name(view_slot::kIndex) != on_disk_file_) {
    on_disk_valid_ = false;
    return;
  }
  on_disk_[static_cast<std::size_t>(record - on_disk_first_)].assign(bytes);
}

void ViewFiles::begin_disk_image(long first) {
  on_disk_valid_ = true;
  on_disk_file_ = host_.files().name(view_slot::kIndex);
  on_disk_first_ = first;
  on_disk_.resize(static_cast<std::size_t>(std::max(geometry_.blocks_per_group, 0)));
  for (std::string& bytes : on_disk_) bytes.clear();  // not known; the storage is kept
}

const std::string* ViewFiles::disk_page(long record) const {
  if (!on_disk_valid_ || record < on_disk_first_ || record - on_disk_first_ >= static_cast<long>(on_disk_.size()) ||
      host_.files().name(view_slot::kIndex) != on_disk_file_)
    return nullptr;
  const std::string& bytes = on_disk_[static_cast<std::size_t>(record - on_disk_first_)];
  return bytes.empty() ? nullptr : &bytes;
}

FileError ViewFiles::store(int slot, long record) {
  FileSlots& files = host_.files();
  if (!held(slot)) {
    const FileError e = files.put(slot, record);
    if (slot == view_slot::kIndex) {
      if (e == FileError::none)
        note_on_disk(record, files.buffer(slot));
      else
        on_disk_valid_ = false;  // what the file holds there is not known
    }
    return e;
  }
  if (record < 1) return FileError::bad_record;
  if (!files.is_open(slot)) return FileError::not_open;
  const std::string& buffer = files.buffer(slot);
  const auto reclen = static_cast<std::size_t>(files.reclen(slot));
  // A change of one record holds a few pages, a batch of a run many: they
  // are found by their record number. A page held already takes the new
  // bytes in its own storage.
  const auto [place, fresh] = pending_at_[slot == view_slot::kIndex ? 0 : 1].add(record, held_.size());
  if (fresh) {
    held_.push_back({slot, record, held_bytes_.size(), reclen});
    held_bytes_.resize(held_bytes_.size() + reclen);
  }
  const HeldPage& p = held_[place];
  const std::size_t n = std::min({buffer.size(), reclen, p.size});
  char* const bytes = held_bytes_.data() + p.at;
  std::copy_n(buffer.data(), n, bytes);
  std::fill(bytes + n, bytes + p.size, ' ');
  return FileError::none;
}

void ViewFiles::drop_pending() {
  held_.clear();
  held_bytes_.clear();
  for (auto& at : pending_at_) at.clear();
  pending_log_.clear();
}

void ViewFiles::begin_change() {
  if (!committed_valid_) {
    committed_ = table_image(host_.state());
    committed_valid_ = true;
  }
  drop_pending();
  touched_.assign(1, host_.state().loaded_group);
  reshaped_ = false;
  split_groups_ = 0;
  staging_ = true;
}

void ViewFiles::note_split(int g, int added) {
  const CommonState& st = host_.state();
  touched_.push_back(g);
  touched_.push_back(added);
  ++split_groups_;
  // The kept chain follows: the new group comes after g.
  const auto it = std::find(chain_.begin(), chain_.end(), g);
  const auto n = static_cast<std::size_t>(st.group_count);
  if (it == chain_.end() || chain_next_.size() + 1 != n || static_cast<std::size_t>(added) != n) {
    chain_next_.clear();  // built afresh at the next use
    chain_.clear();
    return;
  }
  chain_.insert(it + 1, added);
  chain_next_[static_cast<std::size_t>(g - 1)] = st.group_tab(3, g);
  chain_next_.push_back(st.group_tab(3, added));
}

void ViewFiles::abandon_change() {
  if (staging_) take_back(false);
}

void ViewFiles::take_back(bool tell) {
  CommonState& st = host_.state();
  staging_ = false;
  drop_pending();
  if (copy_) copy_->forget();
  if (committed_valid_) {
    restore_table(st, committed_);
    st.loaded_group = static_cast<std::int16_t>(st.next_id == 1 ? -1 : 0);
    st.loaded_count = 0;
    st.group_dirty = 0;
  }
  verify();
  if (tell) show_cannot_store(host_, st.ctl_name);
}

bool ViewFiles::commit_change() {
  if (!staging_) return true;
  CommonState& st = host_.state();
  if (!write_back_group()) {
    take_back(true);
    return false;
  }
  staging_ = false;
  // The change against the last acknowledged one: the counters, and the
  // group slots that differ (compared in place: the table can be long).
  JournalChange change;
  int k = 0;
  for (std::int16_t v : {st.ctl_key_len, st.last_id, st.group_count, st.group_capacity, st.next_id, st.record_count})
    change.counters[k++] = v;
  const int gc = std::clamp<int>(st.group_count, 0, std::min<int>(st.group_tab.upper(1), st.group_key.upper()));
  // Only the groups loaded during the change (and the two of each split)
  // can hold new entries or keys, unless groups were dropped or the table
  // rebuilt. A batch of a run changes a group's key without its count (an
  // entry out, another in): the keys of those groups are compared too.
  const bool reshaped =
      reshaped_ || committed_.groups.size() + static_cast<std::size_t>(split_groups_) != static_cast<std::size_t>(gc);
  touched_.push_back(st.loaded_group);
  std::sort(touched_.begin(), touched_.end());
  touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
  // Without a split or a drop only the groups that were loaded during the
  // change can differ (entries are placed and removed in the loaded group).
  std::vector<int> all;
  if (reshaped) {
    for (int g = 1; g <= gc; ++g) all.push_back(g);
  } else {
    for (int g : touched_)
      if (g >= 1 && g <= gc) all.push_back(g);
  }
  for (int g : all) {
    const auto i = static_cast<std::size_t>(g - 1);
    const bool same_numbers = i < committed_.groups.size() && committed_.groups[i].first == st.group_tab(1, g) &&
                              committed_.groups[i].count == st.group_tab(2, g) &&
                              committed_.groups[i].next == st.group_tab(3, g);
    const bool same = same_numbers && committed_.groups[i].key == st.group_key(g);
    if (!same) change.slots.emplace_back(g, GroupSlot{st.group_tab(1, g), st.group_tab(2, g), st.group_tab(3, g), st.group_key(g)});
  }
  if (!held_.empty() || !change.slots.empty() || !committed_.same_counters(st) || reshaped) {
    held_refs_.clear();
    for (const HeldPage& p : held_) held_refs_.push_back({p.slot, p.record, bytes_of(p)});
    if (!append_to_journal(change) || !write_pages(held_refs_)) {
      take_back(true);
      return false;
    }
  }
  committed_.take_counters(st);
  committed_.groups.resize(static_cast<std::size_t>(gc));
  for (auto& [g, slot] : change.slots) committed_.groups[static_cast<std::size_t>(g - 1)] = std::move(slot);
  // The log of acknowledged changes is written in batches: it serves the
  // other indexes at the end of data entry, and a new session begins a new
  // log, so it need not reach the file at each change.
  log_buffer_ += pending_log_;
  drop_pending();
  if (log_buffer_.size() >= kLogBatch) flush_log(true);
  return true;
}

bool ViewFiles::flush_log(bool tell) {
  if (log_buffer_.empty()) return true;
  const FileError e = host_.files().write(view_slot::kLog, log_buffer_);
  log_buffer_.clear();
  if (e != FileError::none && tell) show_cannot_store(host_, host_.state().log_name);
  return e == FileError::none;
}

bool ViewFiles::append_to_journal(const JournalChange& change) {
  const CommonState& st = host_.state();
  const std::string jn = journal_name(st.ctl_name);
  journal_end_ = -1;
  if (jn.empty()) return true;  // not a view's own control file: no journal
  FileSlots& files = host_.files();
  const std::string name = name_in_data_dir(st, jn);
  if (!files.is_open(view_slot::kJournal) || files.name(view_slot::kJournal) != name) {
    if (files.open_append(view_slot::kJournal, name) != FileError::none) return false;
  }
  const long before = files.length(view_slot::kJournal);
  // A journal begins with the control file as the disk holds it: no change
  // was acknowledged since it was written.
  // One write (in a buffer kept from change to change).
  std::string& bytes = journal_bytes_;
  bytes.clear();
  if (before == 0) bytes = encode_base(control_text(committed_));
  append_change(bytes, change, held_refs_);
  bool ok = files.write(view_slot::kJournal, bytes) == FileError::none;
  if (ok && files.sync_level() == SyncLevel::full)
    ok = files.sync(view_slot::kJournal) == FileError::none &&
         (before > 0 || files.sync_directory(name) == FileError::none);
  if (!ok) {
    files.truncate(view_slot::kJournal, before);
    return false;
  }
  journal_end_ = before;
  return true;
}

bool ViewFiles::write_pages(std::span<const PageRef> pages) {
  FileSlots& files = host_.files();
  // The pages in file order (slot, then record), gathered into runs: pages
  // close together go out in one write with the records between them as
  // the file holds them. Each page's old bytes (from the run read in one
  // go) are its way back.
  const auto key = [](const PageRef& p) {
    return (static_cast<std::uint64_t>(p.slot == view_slot::kIndex ? 0 : 1) << 62) |
           static_cast<std::uint64_t>(std::max(p.record, 0L));
  };
  order_.clear();
  order_.reserve(pages.size());
  // The pages of a large change (a batch of a run) are put in order by a
  // pass over the tables that found them, the pages of a small one sorted.
  // The tables are taken only when they name exactly these pages.
  bool ordered = pages.size() >= 64 && pending_at_[0].in_order(order_, 0) &&
                 pending_at_[1].in_order(order_, std::uint64_t{1} << 62) && order_.size() == pages.size();
  for (std::size_t k = 0; ordered && k < order_.size(); ++k)
    ordered = order_[k].second < pages.size() && key(pages[order_[k].second]) == order_[k].first;
  if (!ordered) {
    order_.clear();
    for (std::size_t k = 0; k < pages.size(); ++k) order_.push_back({key(pages[k]), k});
    std::sort(order_.begin(), order_.end());
  }
  // The way back: each page's record as the file held it, one after the
  // other in undo_bytes_.
  const long index_len = files.length(view_slot::kIndex), data_len = files.length(view_slot::kData);
  std::vector<Undo>& undo = undo_;
  std::string& undo_bytes = undo_bytes_;
  undo.clear();
  undo_bytes.clear();
  std::size_t most = 0;
  for (const PageRef& p : pages) most += static_cast<std::size_t>(std::max(files.reclen(p.slot), 0));
  undo.reserve(pages.size());
  undo_bytes.reserve(most);
  bool ok = true;
  auto page = [&](std::size_t k) -> const PageRef& { return pages[order_[k].second]; };
  for (std::size_t a = 0; a < order_.size() && ok;) {
    const int slot = page(a).slot;
    const long reclen = files.reclen(slot);
    if (reclen <= 0) {
      ok = false;
      break;
    }
    // Records between two pages are written again only inside the file,
    // and only a few: a gap wider than kRunGap bytes costs more to copy
    // than a write of its own.
    const long records_in_file = (slot == view_slot::kIndex ? index_len : data_len) / reclen;
    const long gap = kRunGap / reclen;
    const long most = std::max(kRunBytes / reclen, 1L);
    std::size_t b = a + 1;
    while (b < order_.size() && page(b).slot == slot && page(b).record - page(a).record < most &&
           (page(b).record == page(b - 1).record + 1 ||
            (page(b).record - page(b - 1).record - 1 <= gap && page(b).record - 1 <= records_in_file)))
      ++b;
    const long first = page(a).record, count = page(b - 1).record - first + 1;
    // The run buffer only grows: what it holds is read over.
    const auto size = static_cast<std::size_t>(count * reclen);
    if (run_bytes_.size() < size) run_bytes_.resize(size);
    char* const bytes = run_bytes_.data();
    std::size_t held_before = 0;  // what the file held of the run
    const FileError read = files.read_records_into(slot, first, count, bytes, held_before);
    if (read != FileError::none && read != FileError::beyond_end) {
      ok = false;
      break;
    }
    std::fill(bytes + held_before, bytes + size, '\0');
    const auto rl = static_cast<std::size_t>(reclen);
    for (std::size_t k = a; k < b; ++k) {
      // Each page in place, blank-filled to the record length; what the
      // file held there is kept first.
      const PageRef& p = page(k);
      const auto at = static_cast<std::size_t>(p.record - first) * rl;
      if (at < held_before) {
        undo.push_back({slot, p.record, undo_bytes.size(), rl});
        undo_bytes.append(bytes + at, rl);
      }
      const std::size_t n = std::min(p.bytes.size(), rl);
      std::copy_n(p.bytes.data(), n, bytes + at);
      std::fill_n(bytes + at + n, rl - n, ' ');
    }
    ok = files.write_records(slot, first, std::string_view(bytes, size)) == FileError::none;
    a = b;
  }
  if (ok) {
    for (const PageRef& p : pages)
      if (p.slot == view_slot::kIndex) note_on_disk(p.record, p.bytes);
    return true;
  }
  on_disk_valid_ = false;
  // The files go back to what they held; the journal loses the change.
  for (auto it = undo.rbegin(); it != undo.rend(); ++it)
    files.write_records(it->slot, it->record, std::string_view(undo_bytes).substr(it->at, it->size));
  files.truncate(view_slot::kIndex, index_len);
  files.truncate(view_slot::kData, data_len);
  if (journal_end_ >= 0) files.truncate(view_slot::kJournal, journal_end_);
  return false;
}

}  // namespace zel
