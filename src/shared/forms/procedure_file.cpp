// Report procedure files (declared in procedure_file.h).

#include "shared/forms/procedure_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shared/views/adm_record.h"
#include "shared/state/host.h"
#include "shared/views/screen_file.h"
#include "shared/state/screen_frame.h"

namespace zel {
namespace {

constexpr int kProcSlot = 2;
constexpr int kAdmSlot = 5;

}  // namespace

bool entry_phase_line(const ProcedureLine& line) { return line.phase == "M" || line.phase == "A"; }

std::string procedure_file_name(const CommonState& st) {
  return name_in_data_dir(st, without_extension(st.scr_name) + ".PRC");
}

// A failed read of the screen name ends the list, while failures on the other three items go
// unchecked, so a last line that breaks off after its screen name is still added. The slot is
// closed before returning, whichever way the loop ended.
std::vector<ProcedureLine> read_procedure_lines(Host& host, const std::string& file, int limit) {
  FileSlots& files = host.files();
  std::vector<ProcedureLine> lines;
  if (files.open_input(kProcSlot, file) != FileError::none) return lines;
  while (static_cast<int>(lines.size()) < limit && !files.eof(kProcSlot)) {
    ProcedureLine l;
    if (files.read_item(kProcSlot, l.screen) != FileError::none) break;
    files.read_item(kProcSlot, l.table);
    files.read_item(kProcSlot, l.flags);
    files.read_item(kProcSlot, l.phase);
    lines.push_back(l);
  }
  files.close(kProcSlot);
  return lines;
}

int procedure_line_limit(const CommonState& st) {
  // A limit of 3 gives 3, 9 is cut to 5, and 0 or a negative value counts as not set and gives 5.
  return std::min<int>(st.proc_line_limit > 0 ? st.proc_line_limit : kMaxProcedureLines, kMaxProcedureLines);
}

int read_procedure(Host& host) {
  CommonState& st = host.state();
  FileSlots& files = host.files();
  int error_flag = 0;
  const std::string file = procedure_file_name(st);
  const std::string procedure = without_extension(file);
  const std::vector<ProcedureLine> lines = read_procedure_lines(host, file, procedure_line_limit(st));
  if (lines.empty()) {
    show_message(host, "121- PROCEDURE " + procedure + " IS NOT FOUND");
    return 1;
  }
  const std::string& first = lines[0].phase;
  // The first line alone sets the phase of the whole run; "M" or "A" there gives 0, anything else
  // 6.
  st.state_code = static_cast<std::int16_t>(first == "M" || first == "A" ? 0 : 6);
  const bool report_phase = st.state_code == 6;

  // The steps are new: none of them has failed yet.
  for (int i = 1; i <= st.proc_error.upper(); ++i) st.proc_error(i) = 0;
  int steps = 0;
  for (const ProcedureLine& line : lines) {
    // Equal values mean the line belongs to the other phase: an "M" line in a report run, or a "B"
    // line in a data entry run. It is passed over without a message.
    if (report_phase == entry_phase_line(line)) continue;
    bool accepted = false;
    // The registry is opened and searched from record 1 for each line, so the order of steps
    // follows the procedure and not SCREEN.ADM. If it cannot be opened, the line ends in message
    // 122.
    if (files.open_random(kAdmSlot, st.adm_path + "SCREEN.ADM", kAdmReclen, false) == FileError::none) {
      for (long r = 1;; ++r) {
        if (files.get(kAdmSlot, r) != FileError::none || adm_table_end(files.buffer(kAdmSlot))) break;
        AdmRecord a = tie_adm_record(files.buffer(kAdmSlot));
        set_adm_drives(st, a);
        if (!adm_for_access(a, st.access_name) || a.kind == "PC" || (a.kind == "DB") != report_phase) continue;
        // The drive and colon are dropped and the rest is brought to 8 characters, so "B:ORDERS"
        // is compared as "ORDERS" with two blanks.
        std::string screen = line.screen.size() > 2 ? line.screen.substr(2) : std::string();
        screen.resize(8, ' ');
        if (a.screen_view.substr(2) != screen) continue;
        if (!report_phase && (line.phase == "M") != adm_is_master(a)) continue;
        // With the step arrays full the search stops while accepted is still false, so the line is
        // reported like one that was not found.
        if (steps >= st.proc_view.upper()) break;
        ++steps;
        st.proc_view(steps) = a.data_view;
        st.proc_screen(steps) = a.screen_view;
        st.proc_flags(steps) = line.flags;
        st.proc_kind(steps) = line.phase;
        std::string table = line.table;
        // The data drive replaces the first character of a table name that holds something; an
        // all-blank name stays blank, so it still reads as no table.
        if (!st.data_drive.empty() && st.data_drive[0] != ' ' && table.find_first_not_of(' ') != std::string::npos)
          table[0] = st.data_drive[0];
        st.proc_table(steps) = table;
        accepted = true;
        break;
      }
      files.close(kAdmSlot);
    }
    if (!accepted) {
      // The loop goes on after this, so later lines can still become steps although the result is
      // already 1.
      show_message(host, "122- FILE " + line.screen + " IN PROCEDURE " + procedure + " IS NOT FOUND");
      error_flag = 1;
    }
  }
  st.proc_step = 1;
  st.proc_step_count = static_cast<std::int16_t>(steps);
  if (steps > 0 || error_flag == 1 || st.run_options(9) == 13) {
    st.run_options(7) = 1;
  } else {
    show_message(host, "123- USE" + std::string(report_phase ? " SINGLE FILE REPORT " : st.banner) +
                           "PHASE TO EXECUTE " + procedure);
    error_flag = 1;
  }
  return error_flag;
}

}  // namespace zel
