#pragma once
// The correction of one stored record in the view's form, as data entry's
// update makes it: the record shown, its fields walked and checked (masks,
// lists, statements, lookups), and the change stored through the record
// update (journaled, and logged for the other indexes) or dropped. Data
// entry provides it when the programs are registered; the programs around
// the system that offer records for correction call it, so that they use
// data entry's own record code without knowing its program.

#include <functional>
#include <string>

namespace zel {

class Host;

enum class Correction {
  stored,     // the record was changed and stored
  unchanged,  // the walk ended without a change: nothing was written
  skipped,    // F1: the record was left as it is
  ended,      // F2 or F3: the user ends the corrections
  missing,    // no index entry holds the record (nothing was shown)
  failed,     // the change could not be stored (the message was shown)
};

struct CorrectionRequest {
  int id = 0;                        // the record, 1 .. last_id
  std::string help_topic;            // the page F4 shows in the form
  std::function<void()> draw_prompt;  // puts the caller's prompt back (after help, at the start)
};

using RecordCorrector = std::function<Correction(Host&, const CorrectionRequest&)>;

// Registers the corrector of the host (data entry's).
void provide_record_corrector(Host& host, RecordCorrector corrector);
// Corrects one record with the registered corrector; `failed` when none is.
Correction correct_record(Host& host, const CorrectionRequest& request);

}  // namespace zel
