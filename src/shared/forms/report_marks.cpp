/*
 * Collects the control files of the access name's report views from SCREEN.ADM, then opens them
 * one after another and writes the data file's name into record 1 of those that list it. The
 * registry and the control files share slot 5, so the complete list is built and the registry
 * closed before the first control file is opened. The mark is built once from dat_name and passed
 * to each file in turn.
 */
#include "shared/forms/report_marks.h"

#include <string>
#include <vector>

#include "shared/views/adm_record.h"
#include "shared/state/convert.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"

namespace zel {
namespace {

constexpr int kAdmSlot = 5;
constexpr int kCtrSlot = 5;

// The ".CTR" names of the report views of the access name, each once.
std::vector<std::string> report_view_files(Host& host) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  std::vector<std::string> names;
  if (files.open_random(kAdmSlot, st.adm_path + "SCREEN.ADM", kAdmReclen, false) != FileError::none) return names;
  for (long r = 1; static_cast<int>(names.size()) < st.cfg_file_limit; ++r) {
    if (files.get(kAdmSlot, r) != FileError::none || adm_table_end(files.buffer(kAdmSlot))) break;
    AdmRecord a = tie_adm_record(files.buffer(kAdmSlot));
    set_adm_drives(st, a);
    if (!adm_for_access(a, st.access_name) || a.kind != "DB") continue;
    // The name ends at its first blank. A blank in the first two characters means the drive part
    // is incomplete, and the record is skipped; without a blank the full width is used.
    const auto blank = a.data_view.find(' ');
    if (blank != std::string::npos && blank < 2) continue;
    std::string name = a.data_view.substr(0, blank) + ".CTR";
    bool seen = false;
    // Names are compared without the drive, so "B:SALES.CTR" and "C:SALES.CTR" count as one, and
    // the first one found is kept.
    for (const std::string& n : names) seen = seen || n.substr(2) == name.substr(2);
    if (!seen) names.push_back(name);
  }
  files.close(kAdmSlot);
  return names;
}

// Puts the mark into one report view control file when it lists the data
// file and carries no mark yet.
void mark_one(Host& host, std::string name, const std::string& mark) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  if (st.data_drive != " " && !st.data_drive.empty()) name[0] = st.data_drive[0];
  const int reclen = 2 * st.block_words;
  const std::string opened = name.substr(0, 2) + st.data_dir + name.substr(2);
  // The mark fills offsets 20 to 29 of record 1, so a record shorter than 30 bytes could not hold
  // it.
  if (reclen < 30 || files.open_random(kCtrSlot, opened, reclen, false) != FileError::none) return;
  std::string& buf = files.buffer(kCtrSlot);
  const bool readable = files.get(kCtrSlot, 1) == FileError::none;
  // A byte above blank at offset 20 means a mark is already there, and the file is left as it is.
  const bool marked = readable && static_cast<unsigned char>(buf[20]) > ' ';
  const int listed = readable ? bytes_int16(buf.substr(8, 2)) : 0;
  const int n = readable ? bytes_int16(buf.substr(10, 2)) : 0;
  if (marked || listed == 0 || n == 0) {
    files.close(kCtrSlot);
    return;
  }
  const std::string file8 = mark.substr(2, 8);
  for (int r = 1; r <= n; ++r) {
    if (files.get(kCtrSlot, r) != FileError::none) break;
    // The range starts one entry lower with each record: with ctr_entry_top at 5, record 1 is
    // checked at entries 5 and 6, record 2 at 4 to 6. Entry 5 has its name at offset 94.
    for (int s = st.ctr_entry_top - r + 1; s <= st.ctr_entry_top + 1; ++s) {
      const int at = 20 * s - 7 - 1 + 2;  // bytes 3 to 10 of entry s
      // Entries that do not lie wholly inside the record are passed over, which keeps substr
      // within the buffer.
      if (at < 0 || at + 8 > reclen) continue;
      if (buf.substr(static_cast<std::size_t>(at), 8) == file8) {
        // The buffer holds record r at this point. Record 1 is read again first, since otherwise
        // the put would write another record's bytes over it.
        if (files.get(kCtrSlot, 1) == FileError::none) {
          buf.replace(20, 10, mark);
          files.put(kCtrSlot, 1);
        }
        files.close(kCtrSlot);
        return;
      }
    }
  }
  files.close(kCtrSlot);
}

}  // namespace

void mark_report_views(Host& host) {
  const std::string mark = to_width(without_extension(host.state().dat_name), 10);
  for (const std::string& name : report_view_files(host)) mark_one(host, name, mark);
}

}  // namespace zel
