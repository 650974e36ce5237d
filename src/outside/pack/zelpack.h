#pragma once
// ZELPACK in the menus: the rebuild of a view's index and control file
// from its data file, asked for by view name (ZELTOOLS's item 3 starts it
// afresh). Started by ZELASK or ZELORDER for a data extract or a move/copy
// (state 30 or 103 with out_kind set) it says that these are not built
// yet and hands back to ZELHUB, which opens the view again.

#include <memory>

#include "shared/host.h"

namespace zel {

std::unique_ptr<Program> make_pack();

}  // namespace zel
