#pragma once
// The jobs of ZELPACK that the command line runs on one view of a home:
// the consistency check, the rebuild of the index and control file from
// the data file, the export of the records as CSV or fixed-width text,
// and the import of a CSV file. Each either does its whole work or throws
// JobError (pack_host.h) with the message for stderr, leaving the view's
// files as they were before it (or, for a rebuild, as sound as before).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class PackHost;

// What the check found wrong with `view` and the indexes of its
// alternates keyed by another field; empty when its files are sound.
// Nothing is written. `notes` gets what is behind by design (an other
// index the next opening rebuilds).
std::vector<std::string> check_job(PackHost& pack, const std::string& view, std::vector<std::string>* notes = nullptr);

struct RebuildResult {
  long records = 0;
  std::vector<std::string> notes;  // what the rebuild decided on the way
};
// The index and control file of `view` built afresh from its data file:
// ids 1 .. n dense, the groups half full, the log begun afresh. A journal
// is replayed first. The records are 1 .. last_id when the control file
// can be read and the data file holds them; otherwise every whole record
// of the data file. The index of every alternate keyed by another field
// is built afresh too; an alternate's name rebuilds its master.
RebuildResult rebuild_job(PackHost& pack, const std::string& view);

enum class ExportFormat { csv, text };
struct ExportRequest {
  std::string view;
  std::vector<int> columns;  // the columns (1-based, of the full export) to give; empty = all
  ExportFormat format = ExportFormat::csv;
  std::string query;  // ZELASK's query language over field numbers; empty = every record
};
// Receives the export's bytes; false when they cannot be written (the job
// stops at once).
using ExportSink = std::function<bool(std::string_view)>;
// The records in key order (those the query accepts), a header row of the
// field labels first, the text in UTF-8. A query the compiler refuses
// throws JobError with its numbered message. Returns the number of records written; a sink that
// fails ends the export with ExportStopped.
long export_job(PackHost& pack, const ExportRequest& request, const ExportSink& sink);
struct ExportStopped {};

struct ImportResult {
  long rows = 0;                      // the rows of data in the file
  long added = 0;                     // the records added (0 on a dry run)
  std::vector<std::string> rejected;  // "line 7: ..." for each row refused
  std::vector<std::string> notes;
};
// Adds the rows of a CSV text to `view`, all of them or none: a row that
// fails its checks refuses the whole import (listed in `rejected`) and
// nothing is written, as on a dry run.
ImportResult import_job(PackHost& pack, const std::string& view, std::string_view csv, bool dry_run);

}  // namespace zel
