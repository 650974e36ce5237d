#pragma once
// ZELENTRY, the data-entry program: it runs on a view whose index, log and
// data files ZELHUB has opened on slots 1, 2 and 3, shows the view's form
// and the entry menu, and adds, finds, browses, updates, copies and deletes
// records; with run_mode 4 or 5 it runs a multi-record update or delete.

#include <memory>

#include "shared/host.h"

namespace zel {

std::unique_ptr<Program> make_entry();

}  // namespace zel
