// The rewrite of a view into a new layout and the files that go with it
// (declared in layout_change.h).

#include <algorithm>

#include "hub/alternate_binding.h"
#include "outside/tools/adm_file.h"
#include "outside/tools/layout_change.h"
#include "outside/tools/layout_records.h"
#include "outside/whole_file.h"
#include "shared/eval/compute_compiler.h"
#include "shared/screen/field_examination.h"
#include "shared/state/host.h"
#include "shared/state/screen_frame.h"
#include "shared/views/set_commit.h"
#include "shared/views/view_check.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"

namespace zel {
namespace {

constexpr const char* kExtensions[] = {".DAT", ".IND", ".CTL", ".SCR"};
constexpr long kRun = 1024;  // records read and written at a time

// Every file of the set `view` on the drive that exists, removed.
void remove_set(Host& host, char drive, std::string_view view) {
  const CommonState& st = host.state();
  for (const char* ext : kExtensions)
    for (const char* beside : {"", "$"}) {  // and what a write beside it left
      const std::string n = name_in_data_dir(st, view_file(drive, view, ext)) + beside;
      if (file_exists(host.drives(), n)) host.files().remove(n, false);
    }
  const std::string jnl = name_in_data_dir(st, journal_name(view_file(drive, view, ".CTL")));
  if (file_exists(host.drives(), jnl)) host.files().remove(jnl, false);
}

// The alternate screens of the view in "SCREEN.ADM" ("B:CUSTCITY"), each once.
std::vector<std::string> alternates_of(const std::vector<AdmRecord>& records, char drive, std::string_view name) {
  const std::string master = std::string(1, drive) + ":" + std::string(name);
  std::vector<std::string> out;
  for (const AdmRecord& r : records) {
    if (r.kind == "PC" || r.kind == "DB") continue;
    const std::string data = r.data_view.substr(0, 2) + adm_view_name(r.data_view);
    const std::string screen = r.screen_view.substr(0, 2) + adm_view_name(r.screen_view);
    if (data != master || screen == master || std::find(out.begin(), out.end(), screen) != out.end()) continue;
    out.push_back(screen);
  }
  return out;
}

// An alternate with an index of its own: the stored names of its index and
// control files and the place and length of its key in the entry text.
struct OwnIndex {
  std::string ind, ctl;
  int key_at = 0;
  int key_len = 0;
};

// Binds alternate `screen` ("B:CUSTCITY") to the master screen file
// `master_scr` as ZELHUB binds it when the alternate is opened. False when
// the binding refuses it (its message shown). `unmatched` gets the labels
// of the alternate's stored fields that no master field matched.
bool rebinds(Host& host, const std::string& screen, const std::string& master_scr, std::optional<OwnIndex>& own,
             std::vector<std::string>& unmatched) {
  CommonState& st = host.state();
  st.scr_name = screen + ".SCR";
  st.master_scr_name = master_scr;
  st.ind_name = master_scr.substr(0, master_scr.size() - 4) + ".IND";
  st.ctl_name = master_scr.substr(0, master_scr.size() - 4) + ".CTL";
  st.state_code = 0;
  st.screen_kind = 1;
  st.lookup_count = 0;
  count_screen_fields(host);
  if (st.field_count <= 0 || read_screen_fields(host)) return false;
  ComputeRun compute;
  FieldExamination exam;
  exam.compile_compute = [&compute](Host& h, int f) { return compile_compute(h, f, compute) == 0; };
  if (bind_alternate(host, compute, exam) == Binding::rejected) return false;
  unmatched.clear();
  for (int f = 1; f <= st.field_count; ++f)
    if (st.field_attr(3, f) > 0 && st.field_attr(5, f) < 0) unmatched.push_back(without_blanks_around(st.field_label(f)));
  own.reset();
  if (st.ind_name.size() > 4 && st.ind_name.substr(st.ind_name.size() - 4) == ".INS") {
    for (int f = 1; f <= st.field_count; ++f)
      if (st.field_attr(3, f) > 0) {
        own = OwnIndex{screen + ".INS", screen + ".CTS", st.field_attr(11, f), st.field_attr(3, f)};
        break;
      }
  }
  return true;
}

// Why alternate `screen` does not fit the new master screen file
// `fresh_scr` ("264-..."), or nothing. A field it showed through the old
// master (`old_scr`) must still find its master field; an alternate that
// did not bind before is not held against the change.
std::optional<std::string> alternate_misfit(Host& host, const std::string& screen, const std::string& old_scr,
                                            const std::string& fresh_scr, std::optional<OwnIndex>& own) {
  std::vector<std::string> before, after;
  const bool bound_before = rebinds(host, screen, old_scr, own, before);
  if (!rebinds(host, screen, fresh_scr, own, after)) {
    own.reset();
    if (!bound_before) return std::nullopt;
    return "264-ALTERNATE " + screen + " DOES NOT FIT THE NEW LAYOUT; NOTHING WAS CHANGED";
  }
  for (const std::string& label : after)
    if (bound_before && std::find(before.begin(), before.end(), label) == before.end())
      return "264-" + screen + " WOULD LOSE ITS FIELD " + label.substr(0, 16) + "; NOTHING WAS CHANGED";
  return std::nullopt;
}

// The renames that put the new set in place, and their undoing. The
// directory is forced to the disk once they are all done.
class Renames {
 public:
  explicit Renames(Host& host) : host_(host) {}
  bool move(const std::string& from, const std::string& to) {
    if (host_.files().replace(from, to, false) != FileError::none) return false;
    done_.emplace_back(from, to);
    return true;
  }
  bool sync() { return done_.empty() || host_.files().sync_directory(done_.back().second) == FileError::none; }
  // True when every rename was taken back.
  bool undo() {
    bool all = true;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it)
      all = host_.files().replace(it->second, it->first, false) == FileError::none && all;
    done_.clear();
    return all;
  }

 private:
  Host& host_;
  std::vector<std::pair<std::string, std::string>> done_;
};

// Writes `bytes` as the file `name`, forced to the disk.
bool write_synced(Host& host, const std::string& name, std::string_view bytes) {
  FileSlots& files = host.files();
  bool ok = files.open_output(kToolsSlot, name) == FileError::none && files.write(kToolsSlot, bytes) == FileError::none &&
            files.sync(kToolsSlot) == FileError::none;
  files.close(kToolsSlot);
  return ok;
}

// The data file of the new layout from the old one: records 1..records.
bool write_new_data(Host& host, const LayoutChange& c, long records, const std::string& old_dat, int old_reclen) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  const std::vector<RecordPlace> places = record_places(c.old_fields);
  bool ok = files.open_random(view_slot::kData, name_in_data_dir(st, st.dat_name), st.dat_reclen) == FileError::none &&
            files.truncate(view_slot::kData, 0) == FileError::none;
  if (ok && records > 0)
    ok = files.open_random(kToolsSlot, old_dat, old_reclen, false) == FileError::none;
  std::string run, out;
  for (long first = 1; ok && first <= records; first += kRun) {
    const long count = std::min(kRun, records - first + 1);
    ok = files.read_records(kToolsSlot, first, count, run) == FileError::none &&
         run.size() == static_cast<std::size_t>(count * old_reclen);
    if (!ok) break;
    out.clear();
    for (long i = 0; i < count; ++i)
      out += new_record(c, places, std::string_view(run).substr(static_cast<std::size_t>(i * old_reclen), static_cast<std::size_t>(old_reclen)),
                        nullptr);
    ok = files.write_records(view_slot::kData, first, out) == FileError::none;
  }
  if (ok) ok = files.sync(view_slot::kData) == FileError::none;
  files.close(kToolsSlot);
  files.close(view_slot::kData);
  return ok;
}

// The index and control file of the new set (the state set up for it).
bool write_new_index(Host& host, long records, int capacity) {
  CommonState& st = host.state();
  st.group_capacity = static_cast<std::int16_t>(capacity);
  st.ctl_key_len = st.key_len;
  st.last_id = static_cast<std::int16_t>(records);
  st.record_count = st.last_id;
  st.next_id = static_cast<std::int16_t>(records + 1);
  st.loaded_group = 0;
  st.group_dirty = 0;
  st.ctl_dirty = 0;
  if (records > 0) return rebuild_view_index(host);
  FileSlots& files = host.files();
  bool ok = files.open_random(view_slot::kIndex, name_in_data_dir(st, st.ind_name), 2 * st.block_words) == FileError::none &&
            files.truncate(view_slot::kIndex, 0) == FileError::none;
  files.close(view_slot::kIndex);
  if (!ok) return false;
  st.group_count = 0;
  st.loaded_group = -1;
  st.loaded_count = 0;
  ViewFiles vf(host);
  return vf.write_control_file();
}

// The own index of an alternate built afresh from the view's data file
// (the state set up for the master).
bool write_alternate_index(Host& host, const OwnIndex& own) {
  CommonState& st = host.state();
  st.ind_name = own.ind;
  st.ctl_name = own.ctl;
  st.key_len = static_cast<std::int16_t>(own.key_len);
  st.ctl_key_len = st.key_len;
  const IndexGeometry geo = index_geometry(st);
  std::vector<IndexEntry> entries;
  if (st.last_id > 0) {
    if (!index_entries_from_data(host, geo, own.key_at, entries)) return false;
    return write_index_afresh(host, geo, entries);
  }
  FileSlots& files = host.files();
  bool ok = files.open_random(view_slot::kIndex, name_in_data_dir(st, st.ind_name), 2 * st.block_words) == FileError::none &&
            files.truncate(view_slot::kIndex, 0) == FileError::none;
  files.close(view_slot::kIndex);
  st.group_count = 0;
  st.loaded_group = -1;
  ViewFiles vf(host);
  return ok && vf.write_control_file();
}

// The key length the administration file keeps for the view's records.
void refresh_adm_keys(std::vector<AdmRecord>& records, char drive, std::string_view name, const std::vector<PaintedField>& fresh) {
  const std::string master = std::string(1, drive) + ":" + std::string(name);
  const AdmRecord model = view_adm_record(drive, name, "", "", fresh, "");
  for (AdmRecord& r : records) {
    if (r.data_view.substr(0, 2) + adm_view_name(r.data_view) != master ||
        r.screen_view.substr(0, 2) + adm_view_name(r.screen_view) != master)
      continue;
    r.key_name = model.key_name;
    r.key_len = model.key_len;
  }
}

}  // namespace

bool rewrite_view_layout(Host& host, const LayoutChange& c) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  for (int s : {view_slot::kIndex, view_slot::kLog, view_slot::kData, view_slot::kControl, view_slot::kSecondary, kToolsSlot})
    files.close(s);
  const std::string view = std::string(1, c.drive) + ":" + c.name;
  const std::string fresh = "$" + c.name, backup = "~" + c.name;
  if (const auto problem = damaged_files_problem(host, c.drive, c.name)) {
    show_message(host, *problem);
    return false;
  }
  std::vector<AdmRecord> adm;
  if (read_adm_table(host, adm) != FileError::none) {
    show_cannot_read(host, screen_adm_name(st));
    return false;
  }
  // The old view's counters.
  set_up_view_state(st, c.drive, c.name, c.old_fields);
  if (read_control_header(host) == ControlHeader::damaged) {
    show_message(host, "261-THE FILES OF " + view + " ARE DAMAGED: REBUILD THEM FIRST");
    return false;
  }
  const long records = st.next_id > 1 ? st.last_id : 0;
  const int capacity = st.group_capacity >= 2 ? st.group_capacity : std::max<int>(st.cfg_group_capacity, 2);
  const std::string old_dat = name_in_data_dir(st, st.dat_name);
  const int old_reclen = st.dat_reclen;

  const auto give_up = [&](const std::string& message) {
    files.close(kToolsSlot);
    files.close(view_slot::kData);
    files.close(view_slot::kIndex);
    remove_set(host, c.drive, fresh);
    show_message(host, message);
    return false;
  };
  const std::string cannot_store = "05-CANNOT STORE " + view + " IN DRIVE " + std::string(1, c.drive) + ":; THE VIEW IS KEPT AS IT WAS";

  // The new set beside the old one.
  remove_set(host, c.drive, fresh);
  set_up_view_state(st, c.drive, fresh, c.fresh);
  if (st.dat_reclen <= 0 || record_length(c.fresh) > INT16_MAX) return give_up("262-THE NEW RECORD OF " + view + " IS TOO LONG");
  if (!write_new_data(host, c, records, old_dat, old_reclen)) return give_up(cannot_store);
  if (!write_new_index(host, records, capacity)) return give_up(cannot_store);
  const std::string fresh_scr = view_file(c.drive, fresh, ".SCR");
  if (!write_synced(host, name_in_data_dir(st, fresh_scr), screen_file_text(screen_fields(c.fresh))))
    return give_up(cannot_store);
  std::vector<std::string> problems;
  list_view_problems(host, fresh, problems, {}, c.drive);
  if (!problems.empty() || st.last_id != records)
    return give_up("263-THE NEW FILES OF " + view + " FAIL THE CHECK; THE VIEW IS KEPT AS IT WAS");

  // Every alternate must bind to the new layout; an alternate with an
  // index of its own gets it afresh in the new set.
  struct Member {
    std::string final_name, fresh_name, backup_name;  // as the drives name them
  };
  std::vector<Member> set;
  for (const char* ext : kExtensions)
    set.push_back({name_in_data_dir(st, view_file(c.drive, c.name, ext)), name_in_data_dir(st, view_file(c.drive, fresh, ext)),
                   name_in_data_dir(st, view_file(c.drive, backup, ext))});
  std::vector<std::string> own_alternates;
  const auto remove_staged = [&] {
    for (const Member& m : set)
      for (const char* beside : {"", "$"})
        if (file_exists(host.drives(), m.fresh_name + beside)) files.remove(m.fresh_name + beside, false);
  };
  for (const std::string& alt : alternates_of(adm, c.drive, c.name)) {
    std::optional<OwnIndex> own;
    if (const auto misfit = alternate_misfit(host, alt, view_file(c.drive, c.name, ".SCR"), fresh_scr, own)) {
      remove_staged();
      return give_up(*misfit);
    }
    if (!own) continue;
    const std::string alt_name = alt.substr(2);
    own_alternates.push_back(alt_name);
    for (const char* ext : {".INS", ".CTS"})
      set.push_back({name_in_data_dir(st, alt + ext), name_in_data_dir(st, view_file(c.drive, "$" + alt_name, ext)),
                     name_in_data_dir(st, view_file(c.drive, "~" + alt_name, ext))});
    set_up_view_state(st, c.drive, fresh, c.fresh);
    st.last_id = static_cast<std::int16_t>(records);
    st.record_count = st.last_id;
    st.next_id = static_cast<std::int16_t>(records + 1);
    st.group_capacity = static_cast<std::int16_t>(capacity);
    if (!write_alternate_index(host, OwnIndex{view_file(c.drive, "$" + alt_name, ".INS"), view_file(c.drive, "$" + alt_name, ".CTS"),
                                              own->key_at, own->key_len})) {
      remove_staged();
      return give_up(cannot_store);
    }
  }

  // The alternates' new indexes pass the check as the view's files did.
  for (const std::string& alt : own_alternates) {
    std::vector<std::string> alt_problems;
    list_view_problems(host, fresh, alt_problems, alt, c.drive, "$" + alt);
    if (!alt_problems.empty()) {
      remove_staged();
      return give_up("263-THE NEW FILES OF " + view + " FAIL THE CHECK; THE VIEW IS KEPT AS IT WAS");
    }
  }
  // The administration file, when the key's label or length changed.
  const std::vector<AdmRecord> adm_before = adm;
  refresh_adm_keys(adm, c.drive, c.name, c.fresh);
  bool keys_changed = false;
  for (std::size_t i = 0; i < adm.size(); ++i)
    keys_changed = keys_changed || adm[i].key_name != adm_before[i].key_name || adm[i].key_len != adm_before[i].key_len;
  if (keys_changed) {
    const std::string adm_name = screen_adm_name(st);
    set.push_back({adm_name, adm_name + "$", adm_name + "~"});
    std::string bytes;
    for (const AdmRecord& r : adm) bytes += untie_adm_record(r);
    if (!write_synced(host, adm_name + "$", bytes)) {
      remove_staged();
      return give_up(cannot_store);
    }
  }

  // The new set in place of the old: the commit file first, so that an
  // interruption from here on is finished when the view is opened next.
  std::vector<SetMember> members;
  for (const Member& m : set) members.push_back({m.final_name, m.fresh_name, m.backup_name});
  const std::string commit = commit_file_name(view_file(c.drive, c.name, ".DAT"));
  const std::string commit_name = name_in_data_dir(st, commit);
  if (write_commit_file(host, commit, members) != FileError::none) {
    if (file_exists(host.drives(), commit_name)) files.remove(commit_name, false);
    remove_staged();
    return give_up(cannot_store);
  }
  Renames renames(host);
  bool placed = true;
  for (const Member& m : set)
    if (placed && file_exists(host.drives(), m.final_name)) placed = renames.move(m.final_name, m.backup_name);
  for (const Member& m : set)
    if (placed) placed = renames.move(m.fresh_name, m.final_name);
  if (placed) placed = renames.sync();
  if (!placed) {
    // Taken back whole, the commit file goes; otherwise it stays, and the
    // next opening of the view puts the new set in place.
    if (renames.undo() && files.remove(commit_name, true) == FileError::none) remove_staged();
    files.close(kToolsSlot);
    show_message(host, cannot_store);
    return false;
  }
  finish_commit(host, commit);  // the old files and the commit file go; the next opening ends what this leaves
  set_up_view_state(st, c.drive, c.name, c.fresh);
  return true;
}

bool rewrite_screen_file(Host& host, const LayoutChange& c) {
  CommonState& st = host.state();
  const std::string view = std::string(1, c.drive) + ":" + c.name;
  std::vector<AdmRecord> adm;
  if (read_adm_table(host, adm) != FileError::none) {
    show_cannot_read(host, screen_adm_name(st));
    return false;
  }
  const std::string scr = view_file(c.drive, c.name, ".SCR");
  const std::string fresh_scr = view_file(c.drive, "$" + c.name, ".SCR");
  const auto give_up = [&](const std::string& message) {
    remove_set(host, c.drive, "$" + c.name);
    show_message(host, message);
    return false;
  };
  const std::string cannot_store = "05-CANNOT STORE " + view + " IN DRIVE " + std::string(1, c.drive) + ":; THE VIEW IS KEPT AS IT WAS";
  if (!write_synced(host, name_in_data_dir(st, fresh_scr), screen_file_text(screen_fields(c.fresh))))
    return give_up(cannot_store);
  for (const std::string& alt : alternates_of(adm, c.drive, c.name)) {
    std::optional<OwnIndex> own;
    if (const auto misfit = alternate_misfit(host, alt, scr, fresh_scr, own)) return give_up(*misfit);
  }
  if (host.files().replace(name_in_data_dir(st, fresh_scr), name_in_data_dir(st, scr), true) != FileError::none)
    return give_up(cannot_store);
  const std::vector<AdmRecord> before = adm;
  refresh_adm_keys(adm, c.drive, c.name, c.fresh);
  bool same = true;
  for (std::size_t i = 0; i < adm.size(); ++i) same = same && adm[i].key_name == before[i].key_name;
  if (!same && write_adm_table(host, adm) != FileError::none) show_cannot_store(host, screen_adm_name(st));
  set_up_view_state(st, c.drive, c.name, c.fresh);
  return true;
}

bool build_alternate_index(Host& host, char drive, std::string_view name, const std::vector<PaintedField>& fields,
                           const std::string& ind, const std::string& ctl, int key_at, int key_len) {
  CommonState& st = host.state();
  set_up_view_state(st, drive, name, fields);
  if (read_control_header(host) == ControlHeader::damaged) return false;
  if (st.next_id <= 1) {
    st.last_id = 0;
    st.record_count = 0;
    st.next_id = 1;
  }
  if (st.group_capacity < 2) st.group_capacity = static_cast<std::int16_t>(std::max<int>(st.cfg_group_capacity, 2));
  return write_alternate_index(host, OwnIndex{ind, ctl, key_at, key_len});
}

}  // namespace zel
