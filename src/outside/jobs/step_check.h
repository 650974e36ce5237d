#pragma once
// What ZELJOBS finds out about a step of a report procedure before it runs
// it and after: whether its screen file, data file, table and form are
// there, whether its report goes to a printer, and how the step and its
// output are named in the list of steps.

#include <string>

namespace zel {

class Host;
struct CommonState;

// "VIEW B:ORDERS USING TABLE=B:MONTHEND": the step as the lists name it.
std::string step_text(const CommonState& st, int step);

// True when the step's options send its report to the screen: "D" among
// the letters before ";", or neither "P" nor "W" there.
bool step_output_on_screen(const CommonState& st, int step);

// Why the step cannot run, as a numbered message, or nothing: its screen
// file is missing, empty or defective (300, 301), it is an alternate
// screen (310: a report step opens a master), its data file holds no
// records (302), its table is missing or belongs to another view (303,
// 304), the form of a form report is missing (305), or, with
// `printer_only`, its report goes to the screen (306). Reads the files
// only; the field counts of the common state are those of the step's
// screen afterwards.
std::string step_fault(Host& host, int step, bool printer_only);

// Why a step that passed the checks did not make its report, as well as
// can be told afterwards (307).
std::string step_not_made(Host& host, int step);

// Where a printed report went: the selected printer and its route
// ("LPT1: (print/lpt1.txt)").
std::string printer_text(Host& host);

}  // namespace zel
