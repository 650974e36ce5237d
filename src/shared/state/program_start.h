#pragma once
// What every one of the five programs does first when it starts: it keeps
// the state code it was started with, adds data_dir to the paths once, and
// names the administration files. A state code of -1 or less asks for the
// program's fresh start, any other for its hand-over entry.

#include <string>

namespace zel {

struct CommonState;

struct ProgramStart {
  int start_code = 0;       // the state code the program was started with (0 on a fresh start)
  bool fresh = false;       // true: the fresh start; false: the hand-over entry
  std::string screen_adm;   // adm_path + "SCREEN.ADM"
  std::string form_adm;     // adm_path + "FORM.ADM"
};

ProgramStart start_program(CommonState& state);

}  // namespace zel
