// The import of a CSV file into a view (declared in pack_jobs.h). Every
// row is checked before anything is written. The new records are then
// written after the last one in the data file, and the index and control
// file built afresh from it beside the old ones and renamed into place:
// until the control file is replaced the old counters hold, and the next
// opening of the view sees the old records only, so an import that stops
// part-way leaves the view as it was.

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "outside/pack/csv.h"
#include "outside/pack/lookup_values.h"
#include "outside/pack/pack_host.h"
#include "outside/pack/pack_jobs.h"
#include "platform/codepage.h"
#include "shared/state/common_state.h"
#include "shared/state/host.h"
#include "shared/views/index_update.h"
#include "shared/views/screen_file.h"
#include "shared/screen/view_display.h"
#include "shared/views/view_files.h"
#include "shared/views/view_recovery.h"

namespace zel {

namespace {

std::string upper_trimmed(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(' ');
  std::string out(s.substr(a, b - a + 1));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (!out.empty() && out.back() == ':') out.pop_back();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The value in the code page, or the reason it has none.
bool to_code_page(std::string_view utf8, std::string& out, std::string& why) {
  // Printable ASCII is the same character in the code page.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) {
    out.assign(utf8);
    return true;
  }
  const auto decoded = utf8_decode(utf8);
  if (!decoded) {
    why = "is not UTF-8 text";
    return false;
  }
  out.clear();
  for (char32_t u : *decoded) {
    const auto b = from_unicode(u);
    if (!b || u < 0x20) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(u));
      why = std::string("holds the character ") + hex + ", which the character set cannot store";
      return false;
    }
    out += static_cast<char>(*b);
  }
  return true;
}

std::string in_quotes(std::string_view v) { return "\"" + to_utf8(v) + "\""; }

// Why the field check refused a value, as far as the field tells.
std::string refusal(const CommonState& st, int f, std::string_view value) {
  const std::string what = "field " + field_name(st, f) + ": " + in_quotes(value);
  if (st.field_attr(attr::kStmtKind, f) == stmt_kind::kDate) return what + " is not a date of the form " +
                                                                   (st.field_attr(attr::kLength, f) == 10 ? "MM/DD/YYYY" : "MM/DD/YY");
  if (is_numeric_class(st, first_mask_class(st, f))) return what + " is not a number the field takes";
  if (st.field_attr(attr::kMustFill, f) == 1) return what + " does not fill the field, which must be filled";
  if (!st.field_mask(f).empty()) return what + " holds a character the field's mask does not allow";
  return what + " is not one of the values the field allows";
}

}  // namespace

ImportResult import_job(PackHost& pack, const std::string& view, std::string_view csv, bool dry_run) {
  ImportResult result;
  open_view(pack, view, result.notes);
  CommonState& st = pack.state();
  Host& host = pack.host();
  const CsvText text = read_csv(csv);
  if (!text.error.empty()) throw JobError("line " + std::to_string(text.error_line) + ": " + text.error + "; nothing was imported");
  if (text.rows.empty()) throw JobError("the file holds no rows; nothing was imported");

  // The columns: by the header's labels when its first row names fields,
  // otherwise the stored fields in their order.
  const std::vector<int> fields = stored_fields(st);
  std::map<std::string, int> by_name;
  for (int f : fields) by_name.emplace(upper_trimmed(field_name(st, f)), f);
  std::vector<int> columns;
  std::size_t first_row = 0;
  const CsvRow& head = text.rows.front();
  const bool header = std::any_of(head.values.begin(), head.values.end(),
                                  [&](const std::string& v) { return by_name.count(upper_trimmed(v)) > 0; });
  if (header) {
    first_row = 1;
    std::set<int> seen;
    for (std::size_t c = 0; c < head.values.size(); ++c) {
      const auto it = by_name.find(upper_trimmed(head.values[c]));
      if (it == by_name.end())
        throw JobError("line 1: column " + std::to_string(c + 1) + " \"" + head.values[c] + "\" names no field of " +
                       view + "; nothing was imported");
      if (!seen.insert(it->second).second)
        throw JobError("line 1: the field " + head.values[c] + " is named twice; nothing was imported");
      columns.push_back(it->second);
    }
  } else {
    columns = fields;
  }
  if (std::find(columns.begin(), columns.end(), static_cast<int>(st.key_field)) == columns.end())
    throw JobError("the file has no column for the key field " + field_name(st, st.key_field) +
                   "; nothing was imported");
  result.rows = static_cast<long>(text.rows.size() - first_row);
  const long limit = std::min<long>(32767, static_cast<long>(st.max_records));
  if (st.last_id + result.rows > limit)
    throw JobError(view + " holds " + std::to_string(st.last_id) + " records; " + std::to_string(result.rows) +
                   " more would pass its limit of " + std::to_string(limit) + " records; nothing was imported");

  LookupValues lookups(pack, fields, "; nothing was imported");
  std::vector<int> column_of(static_cast<std::size_t>(st.field_count + 1), -1);
  for (std::size_t c = 0; c < columns.size(); ++c) column_of[static_cast<std::size_t>(columns[c])] = static_cast<int>(c);

  // Every row through the checks of its fields.
  std::unordered_set<std::string> keys;
  for (const ChainEntry& e : index_entries(pack)) keys.insert(e.key);
  std::unordered_map<std::string, long> new_keys;
  new_keys.reserve(static_cast<std::size_t>(result.rows));
  std::string records, rec, key;
  records.reserve(static_cast<std::size_t>(result.rows) * static_cast<std::size_t>(st.dat_reclen));
  st.return_code = 0;
  for (std::size_t r = first_row; r < text.rows.size(); ++r) {
    const CsvRow& row = text.rows[r];
    const auto at = [&row] { return "line " + std::to_string(row.line) + ": "; };
    if (row.values.size() != columns.size()) {
      result.rejected.push_back(at() + std::to_string(row.values.size()) + " values, " +
                                (header ? "the header has " : "the view has ") + std::to_string(columns.size()));
      continue;
    }
    rec.assign(static_cast<std::size_t>(st.dat_reclen), ' ');
    key.clear();
    std::vector<std::string> whys;
    lookups.begin_record();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const int f = columns[c];
      const int len = st.field_attr(attr::kLength, f);
      std::string value, why;
      if (!to_code_page(row.values[c], value, why)) {
        whys.push_back("field " + field_name(st, f) + ": the value " + why);
        continue;
      }
      if (static_cast<int>(value.size()) > len) {
        whys.push_back("field " + field_name(st, f) + ": " + in_quotes(value) + " has " + std::to_string(value.size()) +
                       " characters, the field holds " + std::to_string(len));
        continue;
      }
      const auto last = value.find_last_not_of(' ');
      value.erase(last == std::string::npos ? 0 : last + 1);
      std::string stored(static_cast<std::size_t>(len), ' ');
      if (value.empty()) {
        if (f == st.key_field) whys.push_back("the key field " + field_name(st, f) + " is empty");
        else if (st.field_attr(attr::kMustFill, f) == 1) whys.push_back("field " + field_name(st, f) + " must be filled");
      } else {
        // The field check reads "_" as a place not typed: it is checked as
        // a blank and kept where the check leaves the text as it was.
        std::string typed;
        const bool untyped = value.find('_') != std::string::npos;
        if (untyped) {
          typed = value;
          std::replace(typed.begin(), typed.end(), '_', ' ');
        }
        CheckInput in;
        in.row = 1;
        in.column = 1;
        in.lookup = lookups.search();
        const CheckResult checked = check_field(host, f, untyped ? std::string_view(typed) : std::string_view(value), in);
        if (checked.redo != 0 && lookups.not_a_key()) {
          whys.push_back("field " + field_name(st, f) + ": " + in_quotes(value) + " is no key of " + lookups.file_of(f));
        } else if (checked.redo != 0) {
          whys.push_back(refusal(st, f, value));
        } else {
          stored = checked.buffer;
          stored.resize(static_cast<std::size_t>(len), ' ');
          for (std::size_t i = 0; i < value.size(); ++i)
            if (value[i] == '_' && stored[i] == ' ') stored[i] = '_';
        }
      }
      if (f == st.key_field) key = stored.substr(0, static_cast<std::size_t>(st.key_len));
      rec.replace(static_cast<std::size_t>(st.field_attr(attr::kRecordPos, f) - 1), stored.size(), stored);
    }
    // The fields a lookup copies from the record found, where the file
    // gives them no value of its own.
    lookups.copy_found([&](int g, const std::string& v) {
      const int c = column_of[static_cast<std::size_t>(g)];
      if (c >= 0 && row.values[static_cast<std::size_t>(c)].find_first_not_of(' ') != std::string::npos) return;
      rec.replace(static_cast<std::size_t>(st.field_attr(attr::kRecordPos, g) - 1), v.size(), v);
    });
    if (whys.empty() && keys.count(key)) whys.push_back("the key " + in_quotes(key) + " is in " + view + " already");
    if (whys.empty()) {
      const auto [it, fresh] = new_keys.emplace(key, row.line);
      if (!fresh) whys.push_back("the key " + in_quotes(key) + " is on line " + std::to_string(it->second) + " already");
    }
    if (!whys.empty()) {
      std::string all = at();
      for (std::size_t i = 0; i < whys.size(); ++i) all += (i ? "; " : "") + whys[i];
      result.rejected.push_back(all);
      continue;
    }
    records.append(rec, 0, static_cast<std::size_t>(st.dat_reclen));
  }
  pack.take_messages();
  if (!result.rejected.empty() || dry_run) return result;

  // The other indexes of the data file (alternates keyed by another
  // field) are marked first: an import stopped part-way leaves them to be
  // rebuilt at the next opening, as a log never replayed does.
  mark_other_indexes(host);
  // The records after the last one, then the index and control file anew.
  FileSlots& slots = host.files();
  const std::string dat = name_in_data_dir(st, st.dat_name);
  const long old_last = st.last_id;
  slots.close(view_slot::kData);
  bool ok = slots.open_random(view_slot::kData, dat, st.dat_reclen) == FileError::none;
  const long old_length = ok ? slots.length(view_slot::kData) : 0;
  // In runs of many records at a time.
  constexpr long kRun = 1024;
  for (long i = 0; ok && i < result.rows; i += kRun) {
    const long n = std::min(kRun, result.rows - i);
    ok = slots.write_records(view_slot::kData, old_last + 1 + i,
                             std::string_view(records).substr(static_cast<std::size_t>(i * st.dat_reclen),
                                                              static_cast<std::size_t>(n * st.dat_reclen))) ==
         FileError::none;
  }
  ok = ok && (slots.sync_level() == SyncLevel::off || slots.sync(view_slot::kData) == FileError::none);
  const auto cut_back = [&] {
    if (slots.is_open(view_slot::kData) && slots.length(view_slot::kData) > old_length)
      slots.truncate(view_slot::kData, old_length);
    slots.close(view_slot::kData);
  };
  if (!ok) {
    cut_back();
    pack.take_messages();
    throw JobError("cannot write the records into " + st.dat_name + " (the disk may be full); nothing was imported");
  }
  slots.close(view_slot::kData);
  const auto counters = [&](long last) {
    st.last_id = static_cast<std::int16_t>(last);
    st.record_count = st.last_id;
    st.next_id = static_cast<std::int16_t>(last + 1);
    st.ctl_key_len = static_cast<std::int16_t>(st.key_len);
  };
  if (st.group_capacity < 2) st.group_capacity = 8;
  counters(old_last + result.rows);
  if (!rebuild_view_index(host)) {
    // The old control file still stands; the old index is put back under
    // it when the new one had already replaced it.
    counters(old_last);
    const bool back = old_last == 0 || rebuild_view_index(host);
    if (slots.open_random(view_slot::kData, dat, st.dat_reclen) == FileError::none) cut_back();
    pack.take_messages();
    throw JobError("cannot write the index or control file of " + view + " (the disk may be full); nothing was imported" +
                   (back ? "" : "; the next opening of the view rebuilds its index"));
  }
  if (!rebuild_other_indexes(host))
    result.notes.push_back("another index of " + st.dat_name + " could not be written: it is rebuilt at the next opening");
  pack.take_messages();
  result.added = result.rows;
  return result;
}

}  // namespace zel
