/*
 * Works out what a repainted view means for the records already stored. read_old_layout loads the
 * old fields, match_fields pairs each new field with the old one it came from, and those pairs,
 * kept in `source`, drive the rest: carrying settings over, telling whether the stored layout
 * differs, and building records in the new form. `source` has one entry per new field, -1 for
 * none, and must be filled before the functions that take a LayoutChange with it. count_rewrite
 * runs the conversion without writing, to learn what it would cut.
 */
#include "outside/tools/layout_change.h"

#include <algorithm>
#include <cctype>

#include "outside/tools/layout_records.h"
#include "outside/whole_file.h"
#include "shared/state/common_state.h"
#include "shared/state/host.h"
#include "shared/views/set_commit.h"
#include "shared/views/view_check.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_lookup.h"
#include "shared/views/view_recovery.h"

namespace zel {
namespace {

constexpr long kRun = 1024;  // records read at a time

// The input area starts right behind the label: column 10 with a label of 5 characters gives 15.
int input_column(const PaintedField& f) { return f.column + static_cast<int>(f.label.size()); }

}  // namespace

std::string without_blanks_around(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

std::string view_file(char drive, std::string_view view, std::string_view ext) {
  return std::string(1, drive) + ":" + std::string(view) + std::string(ext);
}

// Positions count from 1. Labels get an empty place instead of being left out, so the indexes stay
// those of `fields`: lengths 8, 0 and 5 give places 1, none and 9.
std::vector<RecordPlace> record_places(const std::vector<PaintedField>& fields) {
  std::vector<RecordPlace> out;
  int pos = 1;
  for (const PaintedField& f : fields) {
    out.push_back(f.length > 0 ? RecordPlace{pos, f.length} : RecordPlace{});
    pos += f.length;
  }
  return out;
}

int record_length(const std::vector<PaintedField>& fields) {
  int n = 0;
  for (const PaintedField& f : fields) n += f.length;
  return n;
}

// The steps build on each other: the field tables must be loaded before positions, lengths and
// statement kinds can be derived from them. This replaces the view held in the common state.
void set_up_view_state(CommonState& st, char drive, std::string_view view, const std::vector<PaintedField>& fields) {
  set_view_names(st, drive, view);
  load_field_tables(st, fields);
  const ViewLengths lengths = set_master_positions(st);
  st.dat_reclen = static_cast<std::int16_t>(lengths.record);
  st.ind_len = static_cast<float>(lengths.index);
  st.key_field = 0;
  st.key_len = 0;
  // The key is the first field whose attribute 3 is above 0, and that attribute is also its
  // length; without one both stay 0.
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

// Builds one record in the order of the new fields. A new field, or one whose old place reaches
// past the end of `old_rec`, is filled with blanks, so the result has the full new length in each
// case.
std::string new_record(const LayoutChange& c, const std::vector<RecordPlace>& old_places, std::string_view old_rec, long* cut) {
  std::string out;
  for (std::size_t i = 0; i < c.fresh.size(); ++i) {
    const PaintedField& f = c.fresh[i];
    if (f.length <= 0) continue;
    std::string value;
    if (c.source[i] >= 0) {
      const RecordPlace p = old_places[static_cast<std::size_t>(c.source[i])];
      if (p.len > 0 && static_cast<std::size_t>(p.pos - 1 + p.len) <= old_rec.size())
        value = std::string(old_rec.substr(static_cast<std::size_t>(p.pos - 1), static_cast<std::size_t>(p.len)));
    }
    // Counts values, not records, and only when something other than blanks is lost: "MILLER  "
    // cut to 6 characters does not count, cut to 5 it does.
    if (cut && value.size() > static_cast<std::size_t>(f.length) &&
        value.find_first_not_of(' ', static_cast<std::size_t>(f.length)) != std::string::npos)
      ++*cut;
    value.resize(static_cast<std::size_t>(f.length), ' ');
    out += value;
  }
  return out;
}


bool read_old_layout(Host& host, LayoutChange& change) {
  FileSlots& files = host.files();
  // A change that an interruption left half in place is finished first.
  if (!finish_commit(host, commit_file_name(view_file(change.drive, change.name, ".DAT")))) return false;
  const std::string scr = name_in_data_dir(host.state(), view_file(change.drive, change.name, ".SCR"));
  if (files.open_input(kToolsSlot, scr) != FileError::none) {
    files.close(kToolsSlot);
    return false;
  }
  const MasterFields m = read_master_fields(files, kToolsSlot);
  files.close(kToolsSlot);
  if (m.end != FieldRead::end || m.fields.empty()) return false;
  change.old_fields = painted_fields_of(m.fields);
  // A layout without a key field is refused too, though old_fields is filled by then.
  return key_field_index(change.old_fields) >= 0;
}

// Pairs in two passes, and an old field is given away once. The place goes first, so a field
// relabelled where it stood keeps its data; the label then finds fields that were moved. What
// neither pass finds stays -1.
std::vector<int> match_fields(const std::vector<PaintedField>& old_fields, const std::vector<PaintedField>& fresh) {
  std::vector<int> source(fresh.size(), -1);
  std::vector<bool> taken(old_fields.size(), false);
  const auto pass = [&](auto same) {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      if (source[i] >= 0) continue;
      for (std::size_t j = 0; j < old_fields.size(); ++j) {
        const PaintedField &f = fresh[i], &o = old_fields[j];
        // A value is paired only with a value and a label only with a label.
        if (taken[j] || (f.length > 0) != (o.length > 0) || !same(f, o)) continue;
        source[i] = static_cast<int>(j);
        taken[j] = true;
        break;
      }
    }
  };
  // The same place: the input area where it was (a label where it stood).
  pass([](const PaintedField& f, const PaintedField& o) {
    // Comparing input columns lets a label grow to the left: "NAME:" at column 10 and "SURNAME" at
    // column 8 both put the input at 15.
    return f.row == o.row && (f.length > 0 ? input_column(f) == input_column(o) : f.column == o.column);
  });
  // The same label, moved.
  pass([](const PaintedField& f, const PaintedField& o) {
    const std::string a = without_blanks_around(f.label);
    return !a.empty() && a == without_blanks_around(o.label);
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
    // New fields and labels keep the settings they have.
    if (c.source[i] < 0 || f.length <= 0) continue;
    const PaintedField& o = c.old_fields[static_cast<std::size_t>(c.source[i])];
    f.mask = o.mask;
    f.stmt = o.stmt;
    f.indexed = o.indexed;
    f.kept = o.kept;
    // A mask of two characters is made again from its second one, because the field's length may
    // have changed.
    if (f.mask.size() == 2) f.mask = class_mask(f.mask[1], f.length);
    // A mask of ten characters is kept only at length 8 or 10; otherwise the statement goes with
    // it.
    if (f.mask.size() == 10 && f.length != 8 && f.length != 10) {
      f.mask.clear();
      f.stmt.clear();
    }
    if (statement_keyword(f.stmt) != Statement::kCompute) continue;
    std::string out;
    // Writes the statement into a new string from left to right, so a number already replaced is
    // not replaced again. With old field 2 removed, "#1*#3" becomes "#1*#2", and a reference to
    // the removed field becomes "#0". A "#" without digits or with an unknown number is copied as
    // it stands.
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
    // A paired field still counts as changed when one of these attributes differs.
    if (a.attr[3] != b.attr[3] || a.attr[5] != b.attr[5] || a.attr[11] != b.attr[11]) return true;
    new_stored.push_back(s);
  }
  // The lists hold old indexes in stored order, so fields that only changed their order differ as
  // well: 0, 1 against 1, 0.
  return new_stored != old_stored;  // a field removed
}

std::optional<std::string> damaged_files_problem(Host& host, char drive, std::string_view name) {
  CommonState& st = host.state();
  LayoutChange c;
  c.drive = drive;
  c.name = std::string(name);
  const std::string view = std::string(1, drive) + ":" + c.name;
  if (!read_old_layout(host, c)) return "260-THE SCREEN FILE OF " + view + " CANNOT BE READ";
  set_up_view_state(st, drive, name, c.old_fields);
  // Recovery comes before the check, so that only what it could not settle is reported. The common
  // state is left set up for this view.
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
  set_up_view_state(st, c.drive, c.name, c.old_fields);
  if (read_control_header(host) == ControlHeader::damaged) return false;
  // A view without records succeeds here with zero counts, and its data file is not opened.
  const long records = st.next_id > 1 ? st.last_id : 0;
  out.records = records;
  if (records == 0) return true;
  const int reclen = record_length(c.old_fields);
  if (files.open_random(kToolsSlot, name_in_data_dir(st, st.dat_name), reclen, false) != FileError::none) {
    files.close(kToolsSlot);
    return false;
  }
  const std::vector<RecordPlace> places = record_places(c.old_fields);
  std::string run;
  bool ok = true;
  // Reads in runs to keep the buffer small: 2500 records come as 1024, 1024 and 452. A run of the
  // wrong size stops the count with false.
  for (long first = 1; ok && first <= records; first += kRun) {
    const long count = std::min(kRun, records - first + 1);
    ok = files.read_records(kToolsSlot, first, count, run) == FileError::none &&
         run.size() == static_cast<std::size_t>(count * reclen);
    // The record built is thrown away; only its effect on out.cut is wanted.
    for (long i = 0; ok && i < count; ++i)
      new_record(c, places, std::string_view(run).substr(static_cast<std::size_t>(i * reclen), static_cast<std::size_t>(reclen)), &out.cut);
  }
  files.close(kToolsSlot);
  return ok;
}

}  // namespace zel
