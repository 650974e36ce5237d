#pragma once
// Report procedure files (".PRC"): text lines of four items each (the
// screen name, the table name of 10 characters, the step's output options
// and the phase letter: "M" or "A" data entry on a master or alternate
// screen, "B" or blank a report). A procedure has at most 5 lines. Reading
// a procedure matches each line with the access name's records of
// SCREEN.ADM and makes the accepted lines the steps (proc_*).

#include <string>
#include <vector>

namespace zel {

class Host;
struct CommonState;

inline constexpr int kMaxProcedureLines = 5;

struct ProcedureLine {
  std::string screen, table, flags, phase;
};

// True for a line of the data entry phase ("M" or "A").
bool entry_phase_line(const ProcedureLine& line);

// The file of the chosen procedure: scr_name with ".PRC" in place of
// ".SCR", data_dir put after the drive.
std::string procedure_file_name(const CommonState& st);

// The lines of a procedure file opened by its full name (data_dir
// included), at most `limit` of them; none when the file cannot be read.
std::vector<ProcedureLine> read_procedure_lines(Host& host, const std::string& file, int limit);

// The number of lines a procedure is read to: proc_line_limit, at most 5
// (5 when it is not set).
int procedure_line_limit(const CommonState& st);

// Reads the report procedure of the chosen entry (scr_name): its steps
// (proc_*), proc_step_count, run_options(7); state_code 0 for a data entry
// phase, 6 for a report phase. Messages 121, 122 and 123 are shown with the
// pause. Returns the error flag (1 on an error).
int read_procedure(Host& host);

}  // namespace zel
