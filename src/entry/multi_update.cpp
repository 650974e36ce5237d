// The multi-record update and delete that ZELASK prepares (run_mode 4 or
// 5). The run over the records is not built yet: the program hands back to
// ZELASK as after a run that changed nothing.

#include "entry/entry_session.h"

namespace zel {

void EntrySession::multi_record_run() {
  if (st.return_code != 7) st.return_code = 2;
  st.state_code = st.out_kind;
  if (st.dat_rec.empty()) st.dat_rec.assign(static_cast<std::size_t>(std::max<int>(st.dat_reclen, 0)), ' ');
  host.start(st.pgm_path + "ZELASK");
}

}  // namespace zel
