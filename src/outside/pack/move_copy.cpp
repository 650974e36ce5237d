// Move/copy between two views (declared in move_copy.h).

#include "outside/pack/move_copy.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "outside/pack/lookup_values.h"
#include "outside/pack/pack_host.h"
#include "outside/tools/adm_file.h"
#include "platform/codepage.h"
#include "shared/state/common_state.h"
#include "shared/state/host.h"
#include "shared/views/index_update.h"
#include "shared/views/record_update.h"
#include "shared/views/screen_file.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"

namespace zel {

namespace {

// Moves or copies records between two views that take turns in one shared state. move_copy_job
// first lifts the selected values out of the open source as text keyed by label, since opening the
// target replaces the state. add_to_target then checks each candidate, and starts writing after
// the last check; it returns the source ids whose changes were committed. For a move,
// delete_from_source reopens the source and deletes by those ids. Both writing passes run between
// begin_log and finish_view, with one change bracket per record, so a failure part-way keeps the
// records already committed.
std::string label_key(const CommonState& st, int f) {
  std::string s = field_name(st, f);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A text of blanks alone becomes empty, which the callers take as "no value".
std::string trimmed_right(std::string s) {
  const auto last = s.find_last_not_of(' ');
  s.erase(last == std::string::npos ? 0 : last + 1);
  return s;
}

std::string in_quotes(std::string_view v) { return "\"" + to_utf8(v) + "\""; }

// Why the target's field check refused a value, as far as the field tells.
std::string refusal(const CommonState& st, int f, std::string_view value) {
  // The first property that fits gives the reason, so a date field that must also be filled is
  // reported as not being a date.
  const std::string what = "FIELD " + field_name(st, f) + ": " + in_quotes(value);
  if (st.field_attr(attr::kStmtKind, f) == stmt_kind::kDate) return what + " IS NOT A DATE";
  if (is_numeric_class(st, first_mask_class(st, f))) return what + " IS NOT A NUMBER THE FIELD TAKES";
  if (st.field_attr(attr::kMustFill, f) == 1) return what + " DOES NOT FILL THE FIELD";
  if (!st.field_mask(f).empty()) return what + " DOES NOT FIT THE FIELD'S MASK";
  return what + " IS NOT ONE OF THE FIELD'S VALUES";
}

// A record's field values by label.
using Values = std::map<std::string, std::string>;

// Holds copies of the source's texts, so it stays valid after another view is opened. The id is
// the one the record had when it was selected.
struct Candidate {
  Values values;
  std::string key;  // the source key, for the list of refusals
  int id = 0;       // its id in the source
};

// The log begun afresh for the view open in the state, on slot 2. The
// other indexes of its data file are marked first, as an import marks them:
// a run stopped part-way leaves them to be rebuilt at the next opening; a
// run that ends brings them up to date from the log and takes the marks off.
void begin_log(Host& host, ViewFiles& files) {
  // The log slot is closed before it is opened again for this view, and the owner is noted just
  // when that opening succeeds.
  settle_log(host);
  mark_other_indexes(host);
  host.files().close(view_slot::kLog);
  if (files.open_log() == FileError::none) note_log_owner(host);
}

// Ends the run on the view in the state: the counters written and its
// other indexes brought up to date from the log.
bool finish_view(Host& host, ViewFiles& files) {
  // Marks the control data as changed so that the counters are written out. Data and index are
  // closed before the other indexes are updated, while the log stays open until after that step,
  // which reads it. The result tells of the control file alone.
  CommonState& st = host.state();
  st.ctl_dirty = 1;
  const bool stored = files.write_control_file();
  host.files().close(view_slot::kData);
  host.files().close(view_slot::kIndex);
  update_other_indexes(host);
  host.files().close(view_slot::kLog);
  return stored;
}

// Adds the candidates that pass the target's checks; returns the ids (in
// the source) of those that reached it.
std::vector<int> add_to_target(PackHost& pack, const std::vector<Candidate>& all, const std::string& target,
                               MoveCopyResult& result) {
  CommonState& st = pack.state();
  Host& host = pack.host();
  std::vector<int> fields = stored_fields(st);
  // Field numbers start at 1, hence the extra element; -1 marks a field that is not stored.
  std::vector<int> place(static_cast<std::size_t>(std::max<int>(st.field_count, 0)) + 1, -1);  // field -> its index in fields
  for (std::size_t i = 0; i < fields.size(); ++i) place[static_cast<std::size_t>(fields[i])] = static_cast<int>(i);
  // The object is built inside a lambda so that a refusal can be rethrown in capitals, like the
  // other messages of this job.
  LookupValues lookups = [&] {
    try {
      return LookupValues(pack, fields, ", NOTHING WAS WRITTEN");
    } catch (const JobError& e) {
      std::string why = e.what();
      for (char& ch : why)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      throw JobError(why);
    }
  }();
  // Starts with the target's present keys and grows with each record that passes, so two selected
  // records with the same key cannot both be added.
  std::unordered_set<std::string> keys;
  for (const ChainEntry& e : index_entries(pack)) keys.insert(e.key);
  // Each record through the checks, as the import checks a row.
  std::vector<std::pair<const Candidate*, std::vector<std::string>>> passed;
  st.return_code = 0;
  for (const Candidate& c : all) {
    std::vector<std::string> stored(fields.size());
    std::vector<std::string> whys;
    std::string key;
    lookups.begin_record();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int f = fields[i];
      const int len = st.field_attr(attr::kLength, f);
      const auto it = c.values.find(label_key(st, f));
      // Trailing blanks do not count towards the length: "AB   " fits a field two wide. A label
      // the source lacks gives an empty value.
      std::string value = it == c.values.end() ? std::string() : trimmed_right(it->second);
      std::string out(static_cast<std::size_t>(len), ' ');
      if (static_cast<int>(value.size()) > len) {
        whys.push_back("FIELD " + field_name(st, f) + ": " + in_quotes(value) + " IS LONGER THAN " + std::to_string(len));
      } else if (value.empty()) {
        if (f == st.key_field) whys.push_back("THE KEY FIELD " + field_name(st, f) + " IS EMPTY");
        else if (st.field_attr(attr::kMustFill, f) == 1) whys.push_back("FIELD " + field_name(st, f) + " MUST BE FILLED");
      } else {
        std::string typed = value;
        // The check sees blanks in place of underscores; the underscores are put back afterwards
        // where the checked text still has a blank in that column. "AB_C" is checked as "AB C"
        // and, if it comes back so, stored as "AB_C".
        std::replace(typed.begin(), typed.end(), '_', ' ');
        CheckInput in;
        in.row = 1;
        in.column = 1;
        // A new search for each field resets the flag that not_a_key() reads below; otherwise one
        // field's missing key could be blamed on the next field.
        in.lookup = lookups.search();
        const CheckResult checked = check_field(host, f, typed, in);
        if (checked.redo != 0 && lookups.not_a_key()) {
          whys.push_back("FIELD " + field_name(st, f) + ": " + in_quotes(value) + " IS NO KEY OF " + lookups.file_of(f));
        } else if (checked.redo != 0) {
          whys.push_back(refusal(st, f, value));
        } else {
          out = checked.buffer;
          out.resize(static_cast<std::size_t>(len), ' ');
          for (std::size_t k = 0; k < value.size(); ++k)
            if (value[k] == '_' && out[k] == ' ') out[k] = '_';
        }
      }
      // The key is cut from the padded text, so it has the full key length and compares equal to
      // the keys read from the index.
      if (f == st.key_field) key = out.substr(0, static_cast<std::size_t>(st.key_len));
      stored[i] = out;
    }
    // The fields a lookup copies from the record found, where the record
    // moved gives them no value of its own.
    lookups.copy_found([&](int g, const std::string& v) {
      const int i = place[static_cast<std::size_t>(g)];
      if (i < 0) return;
      const auto it = c.values.find(label_key(st, g));
      // A value the source record brought itself wins over the one from the lookup file; a blank
      // one does not.
      if (it != c.values.end() && it->second.find_first_not_of(' ') != std::string::npos) return;
      stored[static_cast<std::size_t>(i)] = v;
      // A key field filled by a lookup changes the key, so it must be taken again before the
      // duplicate test below.
      if (g == st.key_field) key = v.substr(0, static_cast<std::size_t>(st.key_len));
    });
    // The key is inserted only when nothing else was refused. A rejected record therefore does not
    // reserve its key, and a later record with the same key can still pass.
    if (whys.empty() && !keys.insert(key).second) whys.push_back("THE KEY " + in_quotes(trimmed_right(key)) + " IS IN " + target + " ALREADY");
    if (!whys.empty()) {
      std::string line = trimmed_right(c.key) + ": ";
      for (std::size_t i = 0; i < whys.size(); ++i) line += (i ? "; " : "") + whys[i];
      result.rejected.push_back(to_utf8(line));
      continue;
    }
    // The pointer refers into `all`, which must stay unchanged until the writing loop is done.
    passed.emplace_back(&c, std::move(stored));
  }
  // Drops the messages the checks put on the screen, so that they do not turn up among the notes
  // of the writing below.
  pack.take_messages();

  std::vector<int> reached;
  if (passed.empty()) return reached;
  // The whole batch must fit before the first record is written. With last_id 32760 and a limit of
  // 32767, ten passed records would reach 32770 and the job is refused.
  const long limit = std::min<long>(32767, static_cast<long>(st.max_records));
  if (st.last_id + static_cast<long>(passed.size()) > limit)
    throw JobError("409-" + target + " HOLDS " + std::to_string(st.last_id) + " RECORDS, " +
                   std::to_string(passed.size()) + " MORE PASS ITS LIMIT OF " + std::to_string(limit) + ", NOTHING WAS WRITTEN");
  ViewFiles files(host);
  // The group table is read only when next_id is above 1, as a view without entries is handled as
  // having none to read.
  if (files.open_index() != FileError::none || (st.next_id > 1 && !files.read_group_table()) ||
      files.open_data() != FileError::none)
    throw JobError("06-CANNOT READ " + st.scr_name + ", NOTHING WAS WRITTEN");
  begin_log(host, files);
  RecordUpdate upd(files);
  for (const auto& [c, stored] : passed) {
    // add_record() works from the state's field values, so all the stored fields are set for each
    // record, the blank ones too; otherwise values of the record before would remain.
    for (std::size_t i = 0; i < fields.size(); ++i) st.field_value(fields[i]) = stored[i];
    upd.update_mode = 0;
    upd.rebuild_entry = 0;
    upd.keep_id = 0;
    upd.top_freed = 0;
    upd.log_code = "AD";
    // Starts the record from blanks at its full length, so nothing of the previous record is
    // carried over.
    st.dat_rec.assign(static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0)), ' ');
    files.begin_change();
    // A failed add is abandoned and ends the loop; the records committed earlier stay and are
    // reported in the result.
    if (!upd.add_record()) {
      files.abandon_change();
      break;
    }
    if (!files.commit_change()) break;
    // The id is noted only after the commit, because a move deletes exactly the ids returned here.
    reached.push_back(c->id);
  }
  st.dat_rec.clear();
  if (!finish_view(host, files)) result.notes.push_back("THE CONTROL FILE OF " + target + " WAS NOT WRITTEN; ITS NEXT OPENING RECOVERS IT");
  for (std::string& m : pack.take_messages()) result.notes.push_back(std::move(m));
  result.added = static_cast<long>(reached.size());
  return reached;
}

// The entry of record `id` with key `key`: the group the key belongs in
// first, then the whole chain. False when it is not found.
bool find_entry(ViewFiles& files, RecordUpdate& upd, int id, const std::string& key) {
  // The key's group is tried first because it needs no walk. The walk over the chain sets
  // cur_group itself; both ways leave cur_pos on the entry, which the caller needs for the log
  // text and the delete.
  CommonState& st = files.host().state();
  st.field_value(st.key_field) = key;
  if (upd.find_group(st.key_len)) {
    for (int i = 1; i <= st.loaded_count; ++i)
      if (st.entry_id(i) == id) {
        upd.cur_pos = i;
        return true;
      }
  }
  // Element 3 of the group table is the next group, and 0 ends the chain. The step count bounds
  // the walk by group_count, so a chain that loops cannot hold it forever.
  for (int g = 1, steps = 0; g != 0 && steps < st.group_count; ++steps, g = st.group_tab(3, g)) {
    if (!files.load_group(g)) return false;
    for (int i = 1; i <= st.loaded_count; ++i)
      if (st.entry_id(i) == id) {
        upd.cur_group = g;
        upd.cur_pos = i;
        return true;
      }
  }
  return false;
}

// Deletes the records that reached the target from the source, as the
// multi-record delete does: each deleted and renumbered whole.
long delete_from_source(PackHost& pack, const std::string& source, const std::vector<int>& ids,
                        const std::map<int, std::string>& key_of, MoveCopyResult& result) {
  CommonState& st = pack.state();
  Host& host = pack.host();
  // The state still holds the target, so the source is opened again before its files are touched.
  open_view(pack, source, result.notes);
  ViewFiles files(host);
  if (files.open_index() != FileError::none || !files.read_group_table() || files.open_data() != FileError::none)
    throw JobError("06-CANNOT READ " + st.scr_name + ": THE RECORDS WERE COPIED, NOT MOVED");
  begin_log(host, files);
  RecordUpdate upd(files);
  // Where each record is now: a delete moves the highest id into the freed one.
  std::unordered_map<int, int> id_now, selected_as;  // id when selected <-> current id
  // The two maps are inverses for the records still to be deleted and must be changed together:
  // id_now answers "where is it", selected_as answers "who is at this id".
  for (int id : ids) {
    id_now[id] = id;
    selected_as[id] = id;
  }
  long deleted = 0;
  for (int original : ids) {
    const int id = id_now.at(original);
    if (!find_entry(files, upd, id, key_of.at(original))) {
      // A record not found stays in both views, and the run goes on with the next.
      result.notes.push_back("410-RECORD " + trimmed_right(key_of.at(original)) + " WAS NOT FOUND IN " + source + ", IT WAS COPIED");
      continue;
    }
    // Taken before renumber() changes last_id, since it names the record that moves into the gap.
    const int old_last = st.last_id;
    files.begin_change();
    // Logged while the entry is still loaded; its text is read from cur_pos, which the delete
    // makes invalid.
    files.log_line("DE", id, st.entry_text(upd.cur_pos));
    const bool ok = upd.delete_entry() && upd.renumber();
    st.dat_rec.clear();
    if (!ok) {
      files.abandon_change();
      break;
    }
    if (!files.commit_change()) break;
    ++deleted;
    selected_as.erase(id);
    // Say records 5 and 10 are selected and 10 is the last id. Deleting 5 moves record 10 to id 5,
    // so id_now[10] becomes 5 and the later pass deletes id 5. When the deleted record was itself
    // the last, nothing moved.
    if (id != old_last) {
      const auto moved = selected_as.find(old_last);
      if (moved != selected_as.end()) {
        const int orig = moved->second;
        selected_as.erase(moved);
        selected_as[id] = orig;
        id_now[orig] = id;
      }
    }
    if (st.next_id == 1) break;
  }
  if (!finish_view(host, files)) result.notes.push_back("THE CONTROL FILE OF " + source + " WAS NOT WRITTEN; ITS NEXT OPENING RECOVERS IT");
  for (std::string& m : pack.take_messages()) result.notes.push_back(std::move(m));
  return deleted;
}

}  // namespace

// Both access names are padded to four characters before they are compared, and the first matching
// record decides. An unreadable table gives the same empty answer as a missing record, and
// `data_view` is then left as it was.
std::string access_right(Host& host, const std::string& view, std::string* data_view) {
  const CommonState& st = host.state();
  std::vector<AdmRecord> adm;
  if (read_adm_table(host, adm) != FileError::none) return {};
  std::string access = st.start_access;
  access.resize(4, ' ');
  for (const AdmRecord& r : adm) {
    std::string a = r.access;
    a.resize(4, ' ');
    if (a == access && adm_view_name(r.screen_view) == view) {
      if (data_view) *data_view = adm_view_name(r.data_view);
      return r.kind;
    }
  }
  return {};
}

// A view without a record for this access name leaves `data` empty and is not refused here; the
// rights tests in move_copy_job come first.
void refuse_alternate(Host& host, const std::string& view) {
  std::string data;
  access_right(host, view, &data);
  if (!data.empty() && data != view)
    throw JobError("415-" + view + " IS AN ALTERNATE SCREEN OF " + data + ", NAME " + data + " ITSELF");
}

MoveCopyResult move_copy_job(PackHost& pack, const std::string& source, const std::vector<SelectedRecord>& records,
                             const std::vector<int>& fields, const std::string& target, bool move) {
  CommonState& st = pack.state();
  MoveCopyResult result;
  result.selected = static_cast<long>(records.size());
  if (fields.empty()) throw JobError("406-NO FIELD IS SELECTED");
  // Kept as a copy because open_view() below puts the target's names into the state.
  const std::string source_dat = st.dat_name;
  std::vector<Candidate> all;
  std::map<int, std::string> key_of;
  for (const SelectedRecord& r : records) {
    Candidate c;
    // emplace keeps the first value, so of two selected fields with the same label the earlier one
    // is used.
    for (int f : fields) c.values.emplace(label_key(st, f), field_text(st, r.rec, f));
    c.key = field_text(st, r.rec, st.key_field);
    c.id = r.id;
    key_of[r.id] = c.key;
    all.push_back(std::move(c));
  }
  if (move && access_right(pack.host(), source) != "AL" && access_right(pack.host(), source) != "UP")
    throw JobError("411-RECORDS OF " + source + " CANNOT BE DELETED WITH THIS ACCESS NAME, COPY THEM");
  if (access_right(pack.host(), target) != "AL") throw JobError("412-" + target + " TAKES NO NEW RECORDS WITH THIS ACCESS NAME");
  refuse_alternate(pack.host(), source);
  refuse_alternate(pack.host(), target);
  open_view(pack, target, result.notes);
  // The data files are compared, not the view names, so two views over one file are caught as
  // well.
  if (st.dat_name == source_dat) throw JobError("407-" + target + " SHOWS THE RECORDS OF " + source + " ITSELF");
  std::unordered_set<std::string> labels;
  for (const Candidate& c : all)
    for (const auto& [label, v] : c.values) labels.insert(label);
  if (records.empty()) labels.clear();
  bool any = false;
  for (int f : stored_fields(st)) any = any || labels.count(label_key(st, f)) > 0;
  // One shared label is enough to go on. With no records selected there is nothing to match, and
  // the test is left out.
  if (!records.empty() && !any) throw JobError("413-NO FIELD OF " + target + " HAS THE LABEL OF A SELECTED FIELD");
  const std::vector<int> reached = add_to_target(pack, all, target, result);
  if (move && !reached.empty()) result.deleted = delete_from_source(pack, source, reached, key_of, result);
  return result;
}

}  // namespace zel
