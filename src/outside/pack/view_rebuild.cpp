// The check and the rebuild of a view's files (declared in pack_jobs.h).

#include <filesystem>

#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "shared/state/common_state.h"
#include "shared/views/index_update.h"
#include "shared/views/screen_file.h"
#include "shared/views/view_check.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"

namespace zel {

namespace {

// The size of a file of the view, or -1 when there is none.
long file_size(PackHost& pack, const std::string& stored) {
  std::filesystem::path path;
  if (pack.host().drives().resolve(name_in_data_dir(pack.state(), stored), path) != FileError::none) return -1;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<long>(size);
}

// True when LOGFILE.LOG holds changes to the view's data file that were
// never replayed onto its other indexes.
bool log_waits(PackHost& pack) {
  const CommonState& st = pack.state();
  std::string log, owner;
  if (pack.files().read_file(st.log_name, log) != FileError::none || log.empty()) return false;
  pack.files().read_file(log_owner_name(st), owner);
  return owner.rfind(st.dat_name + " ", 0) == 0;
}

}  // namespace

std::vector<std::string> check_job(PackHost& pack, const std::string& view, std::vector<std::string>* notes) {
  std::vector<std::string> out;
  if (!valid_view_name(view)) throw JobError("\"" + view + "\" is not a view name");
  try {
    // An alternate screen is checked through its master: the index of
    // its own when it has one, else the master's that it shares.
    if (const std::string master = master_of(pack, view); !master.empty()) {
      read_view_screen(pack, master);
      bool own = false;
      for (const OtherIndex& oi : other_indexes(pack.host(), false)) own = own || oi.screen.substr(2) == view;
      list_view_problems(pack.host(), master, out, own ? view : std::string());
      return out;
    }
    list_view_problems(pack.host(), view, out);
    // The alternates keyed by another field have an index of their own.
    std::vector<OtherIndex> others;
    try {
      read_view_screen(pack, view);
      others = other_indexes(pack.host(), false);
    } catch (const JobError&) {
      // The master's own check has said what is wrong.
    }
    const bool log_pending = others.empty() ? false : log_waits(pack);
    for (const OtherIndex& oi : others) {
      if (oi.ind.size() < 6 || !oi.ind.ends_with(".INS")) continue;
      const std::string alternate = oi.screen.substr(2);
      // An index the next opening rebuilds from the data file (its mark,
      // or a log of changes that was never replayed) is behind by design.
      if (log_pending || file_size(pack, rebuild_mark(oi.ctl)) >= 0) {
        if (notes) notes->push_back(alternate + ": its index is rebuilt from the data file at the next opening");
        continue;
      }
      std::vector<std::string> found;
      list_view_problems(pack.host(), view, found, alternate);
      for (std::string& p : found) out.push_back(alternate + ": " + p);
    }
  } catch (const KeysExhausted&) {
    // The routines show what they cannot read and wait; the check ends there.
    const std::vector<std::string> m = pack.take_messages();
    out.push_back(view + ": a message was shown: " + (m.empty() ? std::string("?") : m.back()));
  }
  return out;
}

RebuildResult rebuild_job(PackHost& pack, const std::string& asked) {
  RebuildResult result;
  // An alternate screen's index is rebuilt with its master's files.
  std::string view = valid_view_name(asked) ? master_of(pack, asked) : std::string();
  if (view.empty()) {
    view = asked;
  } else {
    result.notes.push_back(asked + " is an alternate screen of " + view + ": " + view +
                           " is rebuilt with every index of its data file");
  }
  read_view_screen(pack, view);
  CommonState& st = pack.state();
  Host& host = pack.host();
  if (!recover_view_files(host)) {
    const std::vector<std::string> m = pack.take_messages();
    throw JobError(m.empty() ? "the files of " + st.scr_name + " cannot be opened" : m.back());
  }
  for (std::string& m : pack.take_messages()) result.notes.push_back(m);

  const long data = file_size(pack, st.dat_name);
  if (data > 0 && data % st.dat_reclen != 0)
    throw JobError(st.dat_name + " holds " + std::to_string(data) + " bytes, not a whole number of " +
                   std::to_string(st.dat_reclen) + "-byte records (its screen file may have changed, or its " +
                   "last record was cut short); nothing was written");
  const long whole = data > 0 ? data / st.dat_reclen : 0;
  const ControlHeader header = read_control_header(host);
  pack.take_messages();
  long records = whole;
  if (header == ControlHeader::read && st.last_id >= 0 && st.last_id <= whole && st.record_count == st.last_id &&
      st.next_id == st.last_id + 1) {
    records = st.last_id;  // records past last_id are left over from deletes
  } else if (whole > 0) {
    result.notes.push_back("the counters of " + st.ctl_name + " cannot be trusted: all " + std::to_string(whole) +
                           " records of " + st.dat_name + " are taken");
  }
  if (records > 32767 || static_cast<float>(records) > st.max_records)
    throw JobError(st.dat_name + " holds " + std::to_string(records) + " records, more than the limit of " +
                   std::to_string(static_cast<long>(st.max_records)) + "; nothing was written");
  if (st.group_capacity < 2) st.group_capacity = 8;
  st.ctl_key_len = static_cast<std::int16_t>(st.key_len);
  st.last_id = static_cast<std::int16_t>(records);
  st.record_count = st.last_id;
  st.next_id = static_cast<std::int16_t>(records + 1);

  ViewFiles files(host);
  if (records == 0) {
    // A view with no records: an empty index under the counters of an
    // empty file set.
    FileSlots& slots = host.files();
    slots.close(view_slot::kIndex);
    const std::string ind = name_in_data_dir(st, st.ind_name);
    if (slots.open_random(view_slot::kIndex, ind, 2 * st.block_words) != FileError::none ||
        slots.truncate(view_slot::kIndex, 0) != FileError::none) {
      slots.close(view_slot::kIndex);
      throw JobError("cannot write " + st.ind_name + "; nothing else was written");
    }
    slots.close(view_slot::kIndex);
    st.group_count = 0;
    st.loaded_group = -1;
    st.loaded_count = 0;
    st.group_dirty = 0;
    if (!files.write_control_file())
      throw JobError("cannot write " + st.ctl_name + " (the disk may be full); the old control file is kept");
  } else if (!rebuild_view_index(host)) {
    throw JobError("cannot write the new index or control file of " + without_extension(st.scr_name) +
                   " (the disk may be full); the old files are kept, or the next opening rebuilds the index again");
  }
  // The data file holds no gaps: ids are dense, a delete moves the record
  // of the highest id into the freed place. What a delete leaves is the
  // old last record past last_id, read by nothing; it is cut off here.
  if (records < whole) {
    FileSlots& slots = host.files();
    slots.close(view_slot::kData);
    if (files.open_data() == FileError::none &&
        slots.truncate(view_slot::kData, records * st.dat_reclen) == FileError::none)
      result.notes.push_back(st.dat_name + " cut from " + std::to_string(whole) + " to " + std::to_string(records) +
                             " records: the ones past the last were left by deletes");
    slots.close(view_slot::kData);
  }
  // Every other index of the data file (alternate screens keyed by
  // another field) is built afresh from the same records.
  // A log never replayed (of this data file or another) marks the other
  // indexes it was written for before the log is begun afresh below.
  settle_log(host);
  const std::vector<OtherIndex> others = other_indexes(host, false);
  if (!rebuild_other_indexes(host))
    throw JobError("the index of " + without_extension(st.scr_name) + " was rebuilt, but another index of " +
                   st.dat_name + " cannot be written (the disk may be full); rebuild again");
  for (const OtherIndex& oi : others) result.notes.push_back("rebuilt " + oi.ind + " beside " + st.ind_name);
  if (files.open_log() != FileError::none) result.notes.push_back("the log " + st.log_name + " could not be begun afresh");
  host.files().close(view_slot::kLog);
  pack.take_messages();
  result.records = records;
  return result;
}

}  // namespace zel
