#pragma once
// ZELTOP, the top menu: on its first start it fills the common state from
// the home (zel.cfg, menu-items.txt) and asks for the access name; every
// start then offers the numbered top menu, whose choices start ZELHUB,
// ZELORDER's help menu or ZELTOOLS with the run options and state code they
// read, or end zel.

#include <memory>

#include "shared/state/host.h"

namespace zel {

// Fills the common state from zel.cfg and menu-items.txt in the home, sizes
// the arrays, and maps the drives and printer routes that zel.cfg names. A
// missing or damaged file throws ConfigError.
void fill_common_state(Host& host);

// True once ZELTOP has filled the common state (its arrays are sized).
bool common_state_filled(const CommonState& state);

std::unique_ptr<Program> make_zeltop();

}  // namespace zel
