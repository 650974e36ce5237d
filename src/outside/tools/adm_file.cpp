/*
 * Moves "SCREEN.ADM" between disk and a vector of records, and answers questions about views and
 * rights from that vector. Callers read the table, change their vector and write all of it back;
 * nothing is kept here between calls.
 */
#include "outside/tools/adm_file.h"

#include "outside/whole_file.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"

namespace zel {

std::string screen_adm_name(const CommonState& st) { return st.adm_path + "SCREEN.ADM"; }

FileError read_adm_table(Host& host, std::vector<AdmRecord>& out) {
  // Clearing first means a missing or unreadable file leaves no old records behind.
  out.clear();
  std::string bytes;
  const FileError e = read_whole_file(host, screen_adm_name(host.state()), bytes);
  if (e == FileError::not_found) return FileError::none;
  if (e != FileError::none) return e;
  for (std::size_t at = 0; at < bytes.size(); at += kAdmReclen) {
    const std::string_view record = std::string_view(bytes).substr(at, kAdmReclen);
    // Whatever follows the end mark is ignored; without a mark the loop ends with the last byte.
    if (adm_table_end(record)) break;
    out.push_back(tie_adm_record(record));
  }
  return FileError::none;
}

FileError write_adm_table(Host& host, const std::vector<AdmRecord>& records) {
  std::string bytes;
  for (const AdmRecord& r : records) bytes += untie_adm_record(r);
  return write_whole_file(host, screen_adm_name(host.state()), bytes);
}

std::string adm_view_name(std::string_view view_field) {
  // "B:BOOKS  " gives "BOOKS"; a field under three characters has no name and gives an empty
  // string.
  if (view_field.size() < 3) return {};
  const std::string_view rest = view_field.substr(2);
  return std::string(rest.substr(0, rest.find(' ')));
}

bool adm_names_view(const std::vector<AdmRecord>& records, std::string_view view) {
  for (const AdmRecord& r : records)
    if (adm_view_name(r.data_view) == view || adm_view_name(r.screen_view) == view) return true;
  return false;
}

bool adm_master_with_all_rights(const std::vector<AdmRecord>& records, std::string_view access, std::string_view view) {
  for (const AdmRecord& r : records) {
    if (r.kind != "AL" || name_to_blank(r.access) != access) continue;
    // The first two characters are put back, so the drive must match too: "B:BOOKS" does not match
    // "C:BOOKS".
    if (r.data_view.substr(0, 2) + adm_view_name(r.data_view) == view &&
        r.screen_view.substr(0, 2) + adm_view_name(r.screen_view) == view)
      return true;
  }
  return false;
}

}  // namespace zel
