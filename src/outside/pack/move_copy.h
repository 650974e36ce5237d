#pragma once
// Move/copy: the selected records of one view (record_selection.h) added
// to another view whose fields match theirs by label. Each record goes
// through every field check of the target, as an imported row does, and a
// key the target holds already is refused; the records that pass are
// added one by one as the entry form adds them (each a journaled change,
// logged, so that the target's other indexes follow), and a move then
// deletes from the source exactly the records that reached the target.

#include <string>
#include <vector>

#include "outside/pack/record_selection.h"

namespace zel {

struct MoveCopyResult {
  long selected = 0;
  long added = 0;                     // reached the target
  long deleted = 0;                   // taken from the source (a move)
  std::vector<std::string> rejected;  // "KEY: reason", one per record refused
  std::vector<std::string> notes;
};

class Host;

// The right of start_access on a view by its record in "SCREEN.ADM"
// ("AL", "UP", "BR" ...); empty when it has none. `data_view` gets the
// name of the view whose data file it shows (itself for a master).
std::string access_right(Host& host, const std::string& view, std::string* data_view = nullptr);

// Throws JobError ("415-") when `view` is an alternate screen: the jobs
// work on master views, whose files are their own.
void refuse_alternate(Host& host, const std::string& view);

// `source` is the view open on the job's machine, `records` and `fields`
// its selection. Throws JobError (numbered) when the target is refused
// before anything is written; a failure while writing stops the run, and
// the result says how far it got.
MoveCopyResult move_copy_job(PackHost& pack, const std::string& source, const std::vector<SelectedRecord>& records,
                             const std::vector<int>& fields, const std::string& target, bool move);

}  // namespace zel
