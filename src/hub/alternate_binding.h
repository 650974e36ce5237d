#pragma once
// An alternate screen shows its master's records through its own layout:
// its screen file gives rows, columns and labels, the master's screen file
// everything about storage. Before the alternate is used its fields are
// matched to the master's by label and take the master's lengths, record
// and index positions, masks, edit specifications and statements.

#include "shared/views/screen_file.h"

namespace zel {

class Host;
struct ComputeRun;
struct FieldExamination;

enum class Binding {
  rejected,  // message 08 (a key field missing) or a master screen file that cannot be read
  labels,    // nothing stored matched: only labels
  stored,    // at least one stored field matched
};

// Binds fields 1..field_count (the alternate screen) to the master screen
// master_scr_name. When the alternate's first stored field is not the
// master's key, ind_name and ctl_name become the alternate's own ".INS" and
// ".CTS". Statements are read as the master gives them, compute statements
// renumbered to the alternate's fields; their errors set the error flags of
// `run` and `exam`.
Binding bind_alternate(Host& host, ComputeRun& run, FieldExamination& exam);

// The record and index lengths of the master's data file.
ViewLengths alternate_lengths(Host& host);

// The largest statement text the renumbering keeps.
inline constexpr std::size_t kStatementLimit = 70;

}  // namespace zel
