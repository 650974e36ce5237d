#pragma once
// What opening a view checks in its files before it trusts them, and the
// recovery of a view whose journal (view_journal.h) holds acknowledged
// changes that an interruption kept from the control file. A file that is
// missing or damaged beside files that hold records is never taken for an
// empty view: the view is refused with a numbered message naming the file,
// and F4 at the message shows the help page that says what to do.
//
// Messages: "61-NOTE: n CHANGES TO B:CUST RECOVERED", "61-NOTE: INDEX OF
// B:CUST REBUILT FROM ITS DATA FILE", "62-B:CUST.CTL IS
// MISSING", "63-B:CUST.DAT IS DAMAGED"; a journal that cannot be replayed
// gives "06-CANNOT READ B:CUST FROM DRIVE B:", one that cannot be written
// out "05-CANNOT STORE ...".

#include <cstdint>
#include <vector>

#include "shared/state/state_array.h"
#include "shared/views/view_files.h"
#include "shared/views/view_lookup.h"

namespace zel {

class Host;

// The help topic of a view that cannot be opened.
inline constexpr const char* kDamagedViewTopic = "0.06.3";

// Before the control file's header is read (the record and index lengths
// of the view are set): every file of the set that exists must be a
// readable regular file; a journal is replayed and removed; a control file
// that is missing or empty beside a data or index file that holds
// something refuses the view. False when the view is refused (the message
// was shown).
bool recover_view_files(Host& host, const HelpTopic& help = {});

// After the header was read: the counters must agree with each other and
// with the data file's length, and a view with records must have its data
// and index files. False when the view is refused.
bool check_view_counters(Host& host, const HelpTopic& help = {});

// After the counters were checked: the group table must hold and the index
// must hold exactly the records 1 .. last_id, in key order along the chain,
// each group under the key its highest entry gives. When it does not, the index
// and the group table are built afresh from the data file (the counters
// and the data file are sound, so that is the only way back), with the
// note "61-NOTE: INDEX OF B:CUST REBUILT FROM ITS DATA FILE"; a rebuild that
// cannot be written refuses the view with 06.
bool check_view_index(Host& host, const HelpTopic& help = {});

// Builds the index and the group table of the view afresh from records
// 1 .. last_id of its data file (entries in key order, equal keys by id,
// groups half full), written beside the old index together with the new
// control file, both forced and renamed into place, the index first
// (ViewFiles::write_control_file_with_index). Nothing is shown; false when
// the new files cannot be written (the old set, or the new index under the
// old control file, is what the disk holds then).
bool rebuild_view_index(Host& host);

// One entry of an index: its record id, its entry text and the key the
// entries are ordered by (key_len characters of the text).
struct IndexEntry {
  Text key;
  Text text;
  std::int16_t id = 0;
};

// The entries of records 1 .. last_id of the data file (dat_name, fields
// 1..field_count), the key taken from position `key_at` of the entry text,
// in key order (equal keys by id). False when the data file cannot be read.
bool index_entries_from_data(Host& host, const IndexGeometry& geo, int key_at, std::vector<IndexEntry>& entries);

// Writes entries in key order as the index ind_name afresh, groups half
// full, with the group table in the state and the control file ctl_name
// (the counters of the state, group_capacity the index's own). The new
// index and control file are written beside the old ones, forced together
// and renamed into place, the index first, so that an interruption leaves
// the old set or the new one (an old control file over a new index is seen
// and rebuilt at the next opening). False when the entries do not fit or a write fails.
bool write_index_afresh(Host& host, const IndexGeometry& geo, const std::vector<IndexEntry>& entries);

}  // namespace zel
