#include "hub/lookup_table.h"

namespace zel {

// No lookup definitions are read yet (the LOOKUP statement is still taken
// as sound when a view is opened), so there is never a table to build.
int build_lookup_tables(Host&) { return 0; }

}  // namespace zel
