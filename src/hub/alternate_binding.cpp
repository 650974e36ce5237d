#include "hub/alternate_binding.h"

#include "shared/host.h"

namespace zel {

namespace {
constexpr int kMasterSlot = 4;
}

// Until the binding to the master's screen file is built, an alternate
// screen keeps the record and index positions its own screen file gives.
bool bind_alternate(Host&) { return true; }

ViewLengths alternate_lengths(Host& host) {
  const CommonState& st = host.state();
  FileSlots& files = host.files();
  ViewLengths lengths;
  if (files.open_input(kMasterSlot, name_in_data_dir(st, st.master_scr_name)) != FileError::none) return lengths;
  ScreenField field;
  bool keyed = false;
  while (read_screen_field(files, kMasterSlot, field) == FieldRead::field) {
    const int len = field.attr[3];
    if (len <= 0) continue;
    lengths.record += len;
    // The first field with a length is always indexed on a master screen.
    if (!keyed || field.attr[11] > 0) lengths.index += len;
    keyed = true;
  }
  files.close(kMasterSlot);
  return lengths;
}

}  // namespace zel
