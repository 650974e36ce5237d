/*
 * Parses a field's LOOKUP statement from left to right, into key name, file name and copy names,
 * and stores the outcome in the field's definition slot. The file is then resolved, either from
 * another slot that already names the same key and file, or by a search of SCREEN.ADM followed by
 * a check that its control file shows records. A new slot is counted in lookup_count at the very
 * end, so a statement that fails does not add a definition. Errors go through helpers that show
 * the message, set the error flag and return false.
 */
#include "shared/lookup/lookup_definition.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/eval/compute_compiler.h"
#include "shared/lookup/lookup_table.h"
#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/lookup/lookup_rows.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr int kAdmSlot = 5;
constexpr std::size_t kKeyNameWidth = 12;
constexpr int kFileWidth = 10;

std::string trimmed(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// Returns false in all cases, so that a caller can report the error and leave in one statement.
bool error_18(Host& host, int f, ComputeRun& run) {
  CommonState& st = host.state();
  show_statement_message(host, f, run,
                          "18-LOOKUP DEFINITION ERROR - SYNTAX OR MORE THAN" + int_print(st.max_lookup_files) + " FILES");
  Screen& scr = host.screen();
  scr.locate(st.msg_row + 2, st.win_col);
  scr.print("EXAMPLE:  LOOKUP  key field  IN-FILE  file name(Master) COPY field1, ...field5");
  run.error_flag = 1;
  return false;
}

// The file name of the statement as drive, ":", name; empty when it breaks
// a rule of its form.
std::string file_name(const CommonState& st, std::string name) {
  // With scr_name on drive B, "orders.dat" becomes "B:orders". A colon is accepted just as the
  // second character, and a set data drive then overrides the drive, whether written or taken from
  // scr_name.
  const auto colon = name.find(':');
  if (colon == std::string::npos) name = st.scr_name.substr(0, 1) + ":" + name;
  else if (colon != 1) return {};
  if (!st.data_drive.empty() && st.data_drive[0] != ' ') name[0] = st.data_drive[0];
  if (const auto dot = name.find('.'); dot != std::string::npos) {
    // A dot before position 3 leaves no name between the colon and the extension.
    if (dot < 3) return {};
    name.resize(dot);
  }
  const auto drive = static_cast<unsigned char>(name[0]);
  // Ten characters are the drive, the colon and a name of up to 8, which also fits the padded slot
  // names.
  if (name.size() > kFileWidth || !std::isalpha(drive) || !valid_view_name(std::string_view(name).substr(2))) return {};
  name[0] = static_cast<char>(std::toupper(drive));
  return name;
}

struct Resolved {
  bool found = false;
  bool alternate = false;
  std::string file;  // drive, ":", screen name
  std::string data;  // drive, ":", data view name
  int key_len = 0;
};

// The administration record of the key field name and data view: a master
// record ends the search, otherwise the last alternate record counts.
Resolved search_adm(Host& host, const std::string& key_name, const std::string& file) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  Resolved out;
  if (files.open_random(kAdmSlot, st.adm_path + "SCREEN.ADM", kAdmReclen, false) != FileError::none) return out;
  const long records = files.length(kAdmSlot) / kAdmReclen;
  for (long n = 1; n <= records; ++n) {
    if (files.get(kAdmSlot, n) != FileError::none) break;
    const std::string raw = files.buffer(kAdmSlot);
    if (adm_table_end(raw)) break;
    AdmRecord r = tie_adm_record(raw);
    if (r.kind == "PC" || r.kind == "DB") continue;
    set_adm_drives(st, r);
    // The statement may shorten the key name: "CUST" matches a registered "CUSTOMER".
    if (r.key_name.compare(0, key_name.size(), key_name) != 0) continue;
    // Drives are left out of the comparison. The caller passes the file padded to 10, so the
    // blanks after a short name take part in it.
    if (r.data_view.substr(2) != file.substr(2)) continue;
    out.found = true;
    out.alternate = !adm_is_master(r);
    // The drive stays the one the statement names.
    out.file = file.substr(0, 2) + trimmed(r.screen_view.substr(2));
    out.data = file.substr(0, 2) + trimmed(r.data_view.substr(2));
    out.key_len = adm_key_length(r);
    // An alternate record is kept but the search goes on, so a later match overwrites it and a
    // master wins wherever it stands.
    if (!out.alternate) break;
  }
  files.close(kAdmSlot);
  return out;
}

}  // namespace

bool read_lookup_definition(Host& host, int f, ComputeRun& run) {
  CommonState& st = host.state();
  if (st.run_options(1) > 0) return true;
  const std::string text = st.field_stmt(f);

  // The definition slot: the field's own, or a new one.
  int k = 0;
  // The stored field number is negative for an alternate screen, hence the absolute value. Finding
  // the field's own slot lets a statement be read again without using up another one.
  for (int j = 1; j <= st.lookup_count; ++j)
    if (std::abs(st.lookup_file(j, 1)) == f) k = j;
  const bool fresh = k == 0;
  if (fresh) {
    // The count must stay below both the configured maximum and the rows the array really has,
    // since the new slot is one past the count.
    if (st.lookup_count >= st.max_lookup_files || st.lookup_count >= st.lookup_file.upper(0)) return error_18(host, f, run);
    k = st.lookup_count + 1;
  }

  // The key field name, up to the keyword that names the file.
  const auto lookup = text.find("LOOKUP ");
  if (lookup == std::string::npos) return error_18(host, f, run);
  const auto name_at = text.find_first_not_of(' ', lookup + 7);
  if (name_at == std::string::npos) return error_18(host, f, run);
  // The search starts one past the name's first character, so the key name cannot be empty. Both
  // spellings are 8 characters long with their blank, which is why the file name is looked for 8
  // further on.
  auto keyword = text.find("IN FILE ", name_at + 1);
  if (keyword == std::string::npos) keyword = text.find("IN-FILE ", name_at + 1);
  if (keyword == std::string::npos) return error_18(host, f, run);
  std::string key_name = trimmed(std::string_view(text).substr(name_at, keyword - name_at));
  if (key_name.size() > kKeyNameWidth) key_name.resize(kKeyNameWidth);

  // The file name, up to COPY.
  const std::size_t after = keyword + 8;
  const auto copy = text.find("COPY ", after);
  // Without COPY the file name runs to the end of the statement.
  const std::string written = trimmed(std::string_view(text).substr(after, (copy == std::string::npos ? text.size() : copy) - after));
  if (written.empty()) return error_18(host, f, run);
  const std::string file = file_name(st, written);
  if (file.empty()) return error_18(host, f, run);

  // The copy names: label beginnings of fields of this view.
  const int most = std::min<int>(st.max_lookup_files / 2, st.lookup_map.upper(0));
  int copies = 0;
  if (copy != std::string::npos) {
    std::string_view rest = std::string_view(text).substr(copy + 5);
    while (copies < most) {
      const auto comma = rest.find(',');
      const std::string name = trimmed(rest.substr(0, comma));
      // Two commas in a row, a comma at the end, or COPY with nothing after it all come out as an
      // empty name.
      if (name.empty()) return error_18(host, f, run);
      int target = 0;
      // The lowest-numbered field with a length and a matching label wins, so "CUST" takes CUSTNO
      // if that field comes before CUSTNAME.
      for (int g = 1; g <= st.field_count && target == 0; ++g)
        if (st.field_attr(3, g) > 0 && st.field_label(g).starts_with(name)) target = g;
      if (target == 0) {
        show_statement_message(host, f, run, "19- " + name + " IS NOT FOUND");
        return error_18(host, f, run);
      }
      ++copies;
      st.lookup_name(k, 2 + copies) = name;
      st.lookup_map(copies, k, 1) = static_cast<std::int16_t>(target);
      st.lookup_map(copies, k, 2) = st.field_attr(3, target);
      // Position 0 means not known yet; copying at data entry skips a field whose position is
      // below 1.
      st.lookup_map(copies, k, 3) = 0;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }

  // The file resolved: from a slot with the same key and file, or through
  // the administration file.
  const std::string file10 = to_width(file, kFileWidth);
  // A width of 0 means the file is still unresolved; it ends the loop below once a slot matches
  // and decides whether the registry is searched.
  int sign = 1, width = 0;
  std::string resolved, data;
  const int data_col = lookup_data_column(st);
  for (int j = 1; j <= st.lookup_count && width == 0; ++j) {
    // The field's own slot is skipped, because on a second reading it would match its old contents
    // and the file would not be looked up afresh.
    if (j == k || st.lookup_name(j, 1) != key_name || st.lookup_name(j, 2) != file10) continue;
    width = st.lookup_file(j, 2);
    sign = st.lookup_file(j, 1) < 0 ? -1 : 1;
    resolved = trimmed(st.lookup_name(j, 2));
    data = trimmed(st.lookup_name(j, data_col));
  }
  if (width == 0) {
    const auto not_found = [&] {
      show_statement_message(host, f, run,
                              "19-EITHER " + key_name + " OR " + file + " IS NOT FOUND (LOOKUP SPECS.)");
      run.error_flag = 1;
      return false;
    };
    const Resolved r = search_adm(host, key_name, file10);
    // The entry width is built from the key length, so a length outside 1 to 255 is treated like a
    // missing file.
    if (!r.found || r.key_len <= 0 || r.key_len > 255) return not_found();
    // The file must hold records.
    const LookupControl ctl = read_lookup_control(host, r.file + (r.alternate ? ".CTS" : ".CTL"));
    // A next id of 1 or less means no record has been added, and such a file is reported as not
    // found.
    if (!ctl.read || ctl.next_id <= 1) return not_found();
    resolved = r.file;
    data = r.data;
    // The two extra bytes stand before the key in a table entry and hold the record id, so a key
    // of 12 gives entries of 14.
    width = r.key_len + 2;
    sign = r.alternate ? -1 : 1;
  }

  // Field 7 is stored as 7 for a master and as -7 for an alternate screen, so code that looks for
  // the field has to compare absolute values.
  st.lookup_file(k, 1) = static_cast<std::int16_t>(sign * f);
  st.lookup_file(k, 2) = static_cast<std::int16_t>(width);
  st.lookup_file(k, 3) = 0;
  st.lookup_file(k, 4) = static_cast<std::int16_t>(copies);
  st.lookup_name(k, 1) = key_name;
  st.lookup_name(k, 2) = to_width(resolved, kFileWidth);
  st.lookup_name(k, data_col) = to_width(data, kFileWidth);
  // A reused slot is already counted; a new one counts from here on, when all its values are in
  // place.
  if (fresh) st.lookup_count = static_cast<std::int16_t>(k);
  return true;
}

}  // namespace zel
