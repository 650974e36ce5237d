#pragma once
// ZELENTRY, the data-entry program: it runs on a view whose index, log and
// data files ZELHUB has opened on slots 1, 2 and 3, shows the view's form
// and the entry menu, and adds, finds, browses, updates, copies and deletes
// records; with run_mode 4 or 5 it runs a multi-record update or delete.

#include <memory>

#include "shared/host.h"
#include "shared/record_correction.h"

namespace zel {

std::unique_ptr<Program> make_entry();

// Data entry's correction of one stored record, for the programs that
// offer records to correct (record_correction.h): the record in the form
// as the update choice walks it, stored as an update.
RecordCorrector entry_record_corrector();

}  // namespace zel
