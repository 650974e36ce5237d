#include "outside/tools/layout_change.h"

#include <algorithm>
#include <cctype>

#include "hub/alternate_binding.h"
#include "outside/tools/adm_file.h"
#include "outside/whole_file.h"
#include "shared/compute_compiler.h"
#include "shared/convert.h"
#include "shared/field_examination.h"
#include "shared/host.h"
#include "shared/screen_frame.h"
#include "shared/set_commit.h"
#include "shared/view_check.h"
#include "shared/view_display.h"
#include "shared/view_files.h"
#include "shared/view_lookup.h"
#include "shared/view_recovery.h"

namespace zel {
namespace {

constexpr const char* kExtensions[] = {".DAT", ".IND", ".CTL", ".SCR"};
constexpr long kRun = 1024;  // records read and written at a time

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

int input_column(const PaintedField& f) { return f.column + static_cast<int>(f.label.size()); }

std::string stored(char drive, std::string_view view, std::string_view ext) {
  return std::string(1, drive) + ":" + std::string(view) + std::string(ext);
}

// The old field's record position (1-based) and length, by the master
// positions of the old screen file.
struct Place {
  int pos = 0;
  int len = 0;
};
std::vector<Place> record_places(const std::vector<PaintedField>& fields) {
  std::vector<Place> out;
  int pos = 1;
  for (const PaintedField& f : fields) {
    out.push_back(f.length > 0 ? Place{pos, f.length} : Place{});
    pos += f.length;
  }
  return out;
}

int record_length(const std::vector<PaintedField>& fields) {
  int n = 0;
  for (const PaintedField& f : fields) n += f.length;
  return n;
}

// Sets the state up for the view `view` on `drive` with `fields` as its
// master layout: names, field tables, positions, lengths and key.
void set_up_state(CommonState& st, char drive, std::string_view view, const std::vector<PaintedField>& fields) {
  set_view_names(st, drive, view);
  load_field_tables(st, fields);
  const ViewLengths lengths = set_master_positions(st);
  st.dat_reclen = static_cast<std::int16_t>(lengths.record);
  st.ind_len = static_cast<float>(lengths.index);
  st.key_field = 0;
  st.key_len = 0;
  for (int f = 1; f <= st.field_count && st.key_field == 0; ++f)
    if (st.field_attr(3, f) > 0) {
      st.key_field = static_cast<std::int16_t>(f);
      st.key_len = st.field_attr(3, f);
    }
  derive_statement_kinds(st);
  st.state_code = 0;
  st.screen_kind = 0;
  st.loaded_group = 0;
  st.log_name = st.adm_path + "LOGFILE.LOG";
}

// One record of the new layout from one of the old.
std::string new_record(const LayoutChange& c, const std::vector<Place>& old_places, std::string_view old_rec, long* cut) {
  std::string out;
  for (std::size_t i = 0; i < c.fresh.size(); ++i) {
    const PaintedField& f = c.fresh[i];
    if (f.length <= 0) continue;
    std::string value;
    if (c.source[i] >= 0) {
      const Place p = old_places[static_cast<std::size_t>(c.source[i])];
      if (p.len > 0 && static_cast<std::size_t>(p.pos - 1 + p.len) <= old_rec.size())
        value = std::string(old_rec.substr(static_cast<std::size_t>(p.pos - 1), static_cast<std::size_t>(p.len)));
    }
    if (cut && value.size() > static_cast<std::size_t>(f.length) &&
        value.find_first_not_of(' ', static_cast<std::size_t>(f.length)) != std::string::npos)
      ++*cut;
    value.resize(static_cast<std::size_t>(f.length), ' ');
    out += value;
  }
  return out;
}

// Every file of the set `view` on the drive that exists, removed.
void remove_set(Host& host, char drive, std::string_view view) {
  const CommonState& st = host.state();
  for (const char* ext : kExtensions)
    for (const char* beside : {"", "$"}) {  // and what a write beside it left
      const std::string n = name_in_data_dir(st, stored(drive, view, ext)) + beside;
      if (file_exists(host.drives(), n)) host.files().remove(n, false);
    }
  const std::string jnl = name_in_data_dir(st, journal_name(stored(drive, view, ".CTL")));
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
    if (st.field_attr(3, f) > 0 && st.field_attr(5, f) < 0) unmatched.push_back(trimmed(st.field_label(f)));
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
  const std::vector<Place> places = record_places(c.old_fields);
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

bool read_old_layout(Host& host, LayoutChange& change) {
  FileSlots& files = host.files();
  // A change that an interruption left half in place is finished first.
  if (!finish_commit(host, commit_file_name(stored(change.drive, change.name, ".DAT")))) return false;
  const std::string scr = name_in_data_dir(host.state(), stored(change.drive, change.name, ".SCR"));
  if (files.open_input(kToolsSlot, scr) != FileError::none) {
    files.close(kToolsSlot);
    return false;
  }
  const MasterFields m = read_master_fields(files, kToolsSlot);
  files.close(kToolsSlot);
  if (m.end != FieldRead::end || m.fields.empty()) return false;
  change.old_fields = painted_fields_of(m.fields);
  return key_field_index(change.old_fields) >= 0;
}

std::vector<int> match_fields(const std::vector<PaintedField>& old_fields, const std::vector<PaintedField>& fresh) {
  std::vector<int> source(fresh.size(), -1);
  std::vector<bool> taken(old_fields.size(), false);
  const auto pass = [&](auto same) {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      if (source[i] >= 0) continue;
      for (std::size_t j = 0; j < old_fields.size(); ++j) {
        const PaintedField &f = fresh[i], &o = old_fields[j];
        if (taken[j] || (f.length > 0) != (o.length > 0) || !same(f, o)) continue;
        source[i] = static_cast<int>(j);
        taken[j] = true;
        break;
      }
    }
  };
  // The same place: the input area where it was (a label where it stood).
  pass([](const PaintedField& f, const PaintedField& o) {
    return f.row == o.row && (f.length > 0 ? input_column(f) == input_column(o) : f.column == o.column);
  });
  // The same label, moved.
  pass([](const PaintedField& f, const PaintedField& o) {
    const std::string a = trimmed(f.label);
    return !a.empty() && a == trimmed(o.label);
  });
  return source;
}

void carry_settings(LayoutChange& c) {
  // Old field number (1-based) -> new field number, 0 when it is gone.
  std::vector<int> renumbered(c.old_fields.size() + 1, 0);
  for (std::size_t i = 0; i < c.fresh.size(); ++i)
    if (c.source[i] >= 0) renumbered[static_cast<std::size_t>(c.source[i]) + 1] = static_cast<int>(i) + 1;
  for (std::size_t i = 0; i < c.fresh.size(); ++i) {
    PaintedField& f = c.fresh[i];
    if (c.source[i] < 0 || f.length <= 0) continue;
    const PaintedField& o = c.old_fields[static_cast<std::size_t>(c.source[i])];
    f.mask = o.mask;
    f.stmt = o.stmt;
    f.indexed = o.indexed;
    f.kept = o.kept;
    if (f.mask.size() == 2) f.mask = class_mask(f.mask[1], f.length);
    if (f.mask.size() == 10 && f.length != 8 && f.length != 10) {
      f.mask.clear();
      f.stmt.clear();
    }
    if (statement_keyword(f.stmt) != Statement::kCompute) continue;
    std::string out;
    for (std::size_t at = 0; at < f.stmt.size();) {
      if (f.stmt[at] != '#') {
        out += f.stmt[at++];
        continue;
      }
      std::size_t end = at + 1;
      while (end < f.stmt.size() && std::isdigit(static_cast<unsigned char>(f.stmt[end]))) ++end;
      const long n = end > at + 1 ? std::stol(f.stmt.substr(at + 1, end - at - 1)) : -1;
      out += '#';
      if (n >= 1 && n < static_cast<long>(renumbered.size())) out += std::to_string(renumbered[static_cast<std::size_t>(n)]);
      else out += f.stmt.substr(at + 1, end - at - 1);
      at = end;
    }
    f.stmt = out;
  }
}

bool record_layout_changes(const LayoutChange& c) {
  const std::vector<ScreenField> before = screen_fields(c.old_fields);
  const std::vector<ScreenField> after = screen_fields(c.fresh);
  std::vector<int> old_stored, new_stored;
  for (std::size_t j = 0; j < c.old_fields.size(); ++j)
    if (c.old_fields[j].length > 0) old_stored.push_back(static_cast<int>(j));
  for (std::size_t i = 0; i < c.fresh.size(); ++i) {
    if (c.fresh[i].length <= 0) continue;
    const int s = c.source[i];
    if (s < 0) return true;  // a new field
    const ScreenField &a = after[i], &b = before[static_cast<std::size_t>(s)];
    if (a.attr[3] != b.attr[3] || a.attr[5] != b.attr[5] || a.attr[11] != b.attr[11]) return true;
    new_stored.push_back(s);
  }
  return new_stored != old_stored;  // a field removed
}

std::optional<std::string> damaged_files_problem(Host& host, char drive, std::string_view name) {
  CommonState& st = host.state();
  LayoutChange c;
  c.drive = drive;
  c.name = std::string(name);
  const std::string view = std::string(1, drive) + ":" + c.name;
  if (!read_old_layout(host, c)) return "260-THE SCREEN FILE OF " + view + " CANNOT BE READ";
  set_up_state(st, drive, name, c.old_fields);
  if (!recover_view_files(host)) return "261-THE FILES OF " + view + " ARE DAMAGED: REBUILD THEM FIRST";
  std::vector<std::string> problems;
  list_view_problems(host, c.name, problems, {}, drive);
  if (!problems.empty()) return "261-THE FILES OF " + view + " ARE DAMAGED: REBUILD THEM FIRST";
  return std::nullopt;
}

bool count_rewrite(Host& host, const LayoutChange& c, RewriteCount& out) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  out = RewriteCount{};
  set_up_state(st, c.drive, c.name, c.old_fields);
  if (read_control_header(host) == ControlHeader::damaged) return false;
  const long records = st.next_id > 1 ? st.last_id : 0;
  out.records = records;
  if (records == 0) return true;
  const int reclen = record_length(c.old_fields);
  if (files.open_random(kToolsSlot, name_in_data_dir(st, st.dat_name), reclen, false) != FileError::none) {
    files.close(kToolsSlot);
    return false;
  }
  const std::vector<Place> places = record_places(c.old_fields);
  std::string run;
  bool ok = true;
  for (long first = 1; ok && first <= records; first += kRun) {
    const long count = std::min(kRun, records - first + 1);
    ok = files.read_records(kToolsSlot, first, count, run) == FileError::none &&
         run.size() == static_cast<std::size_t>(count * reclen);
    for (long i = 0; ok && i < count; ++i)
      new_record(c, places, std::string_view(run).substr(static_cast<std::size_t>(i * reclen), static_cast<std::size_t>(reclen)), &out.cut);
  }
  files.close(kToolsSlot);
  return ok;
}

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
  set_up_state(st, c.drive, c.name, c.old_fields);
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
  set_up_state(st, c.drive, fresh, c.fresh);
  if (st.dat_reclen <= 0 || record_length(c.fresh) > INT16_MAX) return give_up("262-THE NEW RECORD OF " + view + " IS TOO LONG");
  if (!write_new_data(host, c, records, old_dat, old_reclen)) return give_up(cannot_store);
  if (!write_new_index(host, records, capacity)) return give_up(cannot_store);
  const std::string fresh_scr = stored(c.drive, fresh, ".SCR");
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
    set.push_back({name_in_data_dir(st, stored(c.drive, c.name, ext)), name_in_data_dir(st, stored(c.drive, fresh, ext)),
                   name_in_data_dir(st, stored(c.drive, backup, ext))});
  std::vector<std::string> own_alternates;
  const auto remove_staged = [&] {
    for (const Member& m : set)
      for (const char* beside : {"", "$"})
        if (file_exists(host.drives(), m.fresh_name + beside)) files.remove(m.fresh_name + beside, false);
  };
  for (const std::string& alt : alternates_of(adm, c.drive, c.name)) {
    std::optional<OwnIndex> own;
    if (const auto misfit = alternate_misfit(host, alt, stored(c.drive, c.name, ".SCR"), fresh_scr, own)) {
      remove_staged();
      return give_up(*misfit);
    }
    if (!own) continue;
    const std::string alt_name = alt.substr(2);
    own_alternates.push_back(alt_name);
    for (const char* ext : {".INS", ".CTS"})
      set.push_back({name_in_data_dir(st, alt + ext), name_in_data_dir(st, stored(c.drive, "$" + alt_name, ext)),
                     name_in_data_dir(st, stored(c.drive, "~" + alt_name, ext))});
    set_up_state(st, c.drive, fresh, c.fresh);
    st.last_id = static_cast<std::int16_t>(records);
    st.record_count = st.last_id;
    st.next_id = static_cast<std::int16_t>(records + 1);
    st.group_capacity = static_cast<std::int16_t>(capacity);
    if (!write_alternate_index(host, OwnIndex{stored(c.drive, "$" + alt_name, ".INS"), stored(c.drive, "$" + alt_name, ".CTS"),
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
  const std::string commit = commit_file_name(stored(c.drive, c.name, ".DAT"));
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
  set_up_state(st, c.drive, c.name, c.fresh);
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
  const std::string scr = stored(c.drive, c.name, ".SCR");
  const std::string fresh_scr = stored(c.drive, "$" + c.name, ".SCR");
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
  set_up_state(st, c.drive, c.name, c.fresh);
  return true;
}

bool build_alternate_index(Host& host, char drive, std::string_view name, const std::vector<PaintedField>& fields,
                           const std::string& ind, const std::string& ctl, int key_at, int key_len) {
  CommonState& st = host.state();
  set_up_state(st, drive, name, fields);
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
