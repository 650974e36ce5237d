#pragma once
// Marks the report views of the user's access name after data entry or a
// multi-record run changed a data file: each report view whose control file
// (".CTR") lists the data file gets the file's name as its change mark, once.

namespace zel {

class Host;

// Marks every report view of access_name that lists dat_name. Files that
// cannot be opened or read are skipped; nothing is reported.
void mark_report_views(Host& host);

}  // namespace zel
