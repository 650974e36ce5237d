#pragma once
// ZELMEND, the correction of a list's records: when a list on the screen
// is ended with F3, ZELPRINT hands over here (state 107, return_code 7)
// with the view's files open. The records of the list are offered one by
// one, in the list's order (the sort work files of a sorted list, the key
// range and start key of an unsorted one), each in the view's form through
// data entry's own correction of a record; then data entry goes on (107).

#include <memory>

#include "shared/state/host.h"

namespace zel {

std::unique_ptr<Program> make_mend();

}  // namespace zel
