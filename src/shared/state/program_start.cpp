/*
 * Derives a program's start values from the common state, extending both paths in place.
 */
#include "shared/state/program_start.h"

#include "shared/state/common_state.h"

namespace zel {

ProgramStart start_program(CommonState& st) {
  ProgramStart p;
  p.start_code = st.state_code;
  // The paths outlive the program, so a later start finds data_dir already there.
  if (st.adm_path.find(st.data_dir) == std::string::npos) {
    st.adm_path += st.data_dir;
    st.pgm_path += st.data_dir;
  }
  p.screen_adm = st.adm_path + "SCREEN.ADM";
  p.form_adm = st.adm_path + "FORM.ADM";
  p.fresh = st.state_code <= -1;
  if (p.fresh) p.start_code = 0;
  return p;
}

}  // namespace zel
