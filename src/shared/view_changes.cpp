// The acknowledged changes of ViewFiles: the pages a change writes are
// held until the change is whole, go into the view's journal, then into
// the index and data files (see view_journal.h and docs/storage.md).

#include <algorithm>

#include "shared/host.h"
#include "shared/screen_file.h"
#include "shared/view_files.h"

namespace zel {
namespace {

constexpr std::size_t kLogBatch = 16384;  // bytes of log lines held back at most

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

FileError ViewFiles::fetch(int slot, long record, bool cached) {
  FileSlots& files = host_.files();
  if (held(slot)) {
    for (const PageWrite& p : pending_) {
      if (p.slot == slot && p.record == record) {
        files.buffer(slot) = p.bytes;
        return FileError::none;
      }
    }
  }
  if (cached) return files.get(slot, record);
  std::string bytes;
  const FileError e = files.read_records(slot, record, 1, bytes);
  if (e == FileError::none) files.buffer(slot) = std::move(bytes);
  return e;
}

void ViewFiles::note_on_disk(long record, const std::string& bytes) {
  const std::string& file = host_.files().name(view_slot::kIndex);
  if (file != on_disk_file_) {
    on_disk_.clear();
    on_disk_file_ = file;
  }
  for (PageWrite& d : on_disk_) {
    if (d.record == record) {
      d.bytes = bytes;
      return;
    }
  }
  on_disk_.push_back({view_slot::kIndex, record, bytes});
}

const std::string* ViewFiles::disk_page(int slot, long record) const {
  if (slot != view_slot::kIndex || host_.files().name(slot) != on_disk_file_) return nullptr;
  for (const PageWrite& d : on_disk_)
    if (d.slot == slot && d.record == record) return &d.bytes;
  return nullptr;
}

FileError ViewFiles::store(int slot, long record) {
  FileSlots& files = host_.files();
  if (!held(slot)) {
    const FileError e = files.put(slot, record);
    if (slot == view_slot::kIndex) {
      if (e == FileError::none)
        note_on_disk(record, files.buffer(slot));
      else
        on_disk_.clear();
    }
    return e;
  }
  if (record < 1) return FileError::bad_record;
  if (!files.is_open(slot)) return FileError::not_open;
  std::string bytes = files.buffer(slot);
  bytes.resize(static_cast<std::size_t>(files.reclen(slot)), ' ');
  // A change holds a few pages: they are looked up one by one.
  for (PageWrite& p : pending_) {
    if (p.slot == slot && p.record == record) {
      p.bytes = std::move(bytes);
      return FileError::none;
    }
  }
  pending_.push_back({slot, record, std::move(bytes)});
  return FileError::none;
}

void ViewFiles::begin_change() {
  if (!committed_valid_) {
    committed_ = table_image(host_.state());
    committed_valid_ = true;
  }
  pending_.clear();
  pending_log_.clear();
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
  pending_.clear();
  pending_log_.clear();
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
  // A group key changes only with its group's entry count, or when groups
  // are split or dropped (the group count changes): other keys need no
  // comparing.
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
    const bool same = same_numbers && ((!reshaped && g != st.loaded_group) || committed_.groups[i].key == st.group_key(g));
    if (!same) change.slots.emplace_back(g, GroupSlot{st.group_tab(1, g), st.group_tab(2, g), st.group_tab(3, g), st.group_key(g)});
  }
  const bool same_counters = st.ctl_key_len == committed_.ctl_key_len && st.last_id == committed_.last_id &&
                             st.group_count == committed_.group_count && st.next_id == committed_.next_id &&
                             st.record_count == committed_.record_count &&
                             st.group_capacity == committed_.group_capacity;
  if (!pending_.empty() || !change.slots.empty() || !same_counters || reshaped) {
    change.pages = std::move(pending_);
    if (!append_to_journal(change) || !write_pages(change.pages)) {
      take_back(true);
      return false;
    }
  }
  committed_.ctl_key_len = st.ctl_key_len;
  committed_.last_id = st.last_id;
  committed_.group_count = st.group_count;
  committed_.group_capacity = st.group_capacity;
  committed_.next_id = st.next_id;
  committed_.record_count = st.record_count;
  committed_.groups.resize(static_cast<std::size_t>(gc));
  for (auto& [g, slot] : change.slots) committed_.groups[static_cast<std::size_t>(g - 1)] = std::move(slot);
  std::vector<std::string> lines = std::move(pending_log_);
  pending_.clear();
  pending_log_.clear();
  // The log of acknowledged changes is written in batches: it serves the
  // other indexes at the end of data entry, and a new session begins a new
  // log, so it need not reach the file at each change.
  for (const std::string& line : lines) log_buffer_ += line + "\r\n";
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
  std::string bytes = before == 0 ? encode_base(control_text(committed_)) : std::string();
  bytes += encode_change(change);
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

bool ViewFiles::write_pages(const std::vector<PageWrite>& pages) {
  FileSlots& files = host_.files();
  struct Undo {
    int slot;
    long record;
    std::string bytes;
  };
  const long index_len = files.length(view_slot::kIndex), data_len = files.length(view_slot::kData);
  // Pages that follow one another in a file (the blocks of a group) are
  // written in one go.
  std::vector<std::size_t> order(pages.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return std::pair(pages[x].slot, pages[x].record) < std::pair(pages[y].slot, pages[y].record);
  });
  std::vector<Undo> undo;
  std::string run;
  bool ok = true;
  for (std::size_t i = 0; i < order.size() && ok;) {
    const PageWrite& head = pages[order[i]];
    std::size_t j = i + 1;
    while (j < order.size() && pages[order[j]].slot == head.slot &&
           pages[order[j]].record == head.record + static_cast<long>(j - i))
      ++j;
    const long end = head.slot == view_slot::kIndex ? index_len : data_len;
    run.clear();
    for (std::size_t k = i; k < j && ok; ++k) {
      const PageWrite& p = pages[order[k]];
      Undo u{p.slot, p.record, {}};
      if (p.record * files.reclen(p.slot) <= end) {
        // The old bytes are read past the read cache: they are wanted only
        // should the change have to be taken back.
        if (const std::string* known = disk_page(p.slot, p.record))
          u.bytes = *known;
        else if (files.read_records(p.slot, p.record, 1, u.bytes) != FileError::none)
          ok = false;
      }
      undo.push_back(std::move(u));
      run += p.bytes;
    }
    if (ok && files.write_records(head.slot, head.record, run) != FileError::none) ok = false;
    i = j;
  }
  if (ok) {
    for (const PageWrite& p : pages)
      if (p.slot == view_slot::kIndex) note_on_disk(p.record, p.bytes);
    return true;
  }
  on_disk_.clear();
  // The files go back to what they held; the journal loses the change.
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
    if (it->bytes.empty()) continue;
    files.buffer(it->slot) = it->bytes;
    files.put(it->slot, it->record);
  }
  files.truncate(view_slot::kIndex, index_len);
  files.truncate(view_slot::kData, data_len);
  if (journal_end_ >= 0) files.truncate(view_slot::kJournal, journal_end_);
  return false;
}

}  // namespace zel
