#pragma once
// ZELPACK in the menus (ZELTOOLS's item 3 starts it afresh): the rebuild
// of a view's index and control file from its data file, and the data
// extract and move/copy. For these it opens the chosen view and hands it
// to ZELASK's output menu with the utility kind in the scratch field
// (1 data extract, 5 move/copy); ZELASK comes back with state 103 when its
// item 20 or 67 was chosen, and the job then runs on the selection, or
// with state 30 (also from ZELORDER) when it was left without it. Either
// way ZELPACK's menu follows.

#include <memory>

#include "shared/state/host.h"

namespace zel {

std::unique_ptr<Program> make_pack();

}  // namespace zel
