#pragma once
// ZELENTRY, the data-entry program: it runs on a view whose index, log and
// data files ZELHUB has opened on slots 1, 2 and 3, shows the view's form
// and the entry menu, and adds, finds, browses, updates, copies and deletes
// records; with run_mode 4 or 5 it runs a multi-record update or delete.

#include <memory>

#include "shared/state/host.h"
#include "shared/state/record_correction.h"

namespace zel {

// How much of a multi-record update or delete goes into one journaled
// change: up to `records` records, or fewer once the change holds `pages`
// pages (data records and index blocks). A kill or a failed write loses
// at most the batch in progress; the count shown covers whole batches.
// Every batch of a run of deletions holds the index blocks of nearly every
// group (the records that move into the freed ids lie all over the index),
// so the batches are large: a run of a few thousand records is one change,
// not many that each journal and write the same blocks again.
struct RunBatch {
  int records = 8192;
  int pages = 16384;
};

std::unique_ptr<Program> make_entry();
// ZELENTRY with other batch limits (tests make runs of many small batches).
std::unique_ptr<Program> make_entry_batched(RunBatch batch);

// Data entry's correction of one stored record, for the programs that
// offer records to correct (record_correction.h): the record in the form
// as the update choice walks it, stored as an update.
RecordCorrector entry_record_corrector();

}  // namespace zel
