#pragma once
// An alternate screen shows its master's records through its own layout:
// before it is used its fields are bound to the master's record and index
// positions.

#include "shared/screen_file.h"

namespace zel {

class Host;

// Binds the fields of the alternate screen in the field tables to its
// master (master_scr_name); false when the view must be rejected.
bool bind_alternate(Host& host);

// The record and index lengths of the master's data file.
ViewLengths alternate_lengths(Host& host);

}  // namespace zel
