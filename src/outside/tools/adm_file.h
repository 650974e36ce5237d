#pragma once
// The administration file "SCREEN.ADM" as ZELTOOLS changes it: the records
// up to the end mark are read whole, changed in memory and written back
// whole or not at all. The records keep their stored drive letters.

#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"
#include "shared/views/adm_record.h"

namespace zel {

class Host;
struct CommonState;

// adm_path + "SCREEN.ADM".
std::string screen_adm_name(const CommonState& st);

// The records before the end mark; a missing file is an empty table.
FileError read_adm_table(Host& host, std::vector<AdmRecord>& out);
// Writes the records as the whole file.
FileError write_adm_table(Host& host, const std::vector<AdmRecord>& records);

// A name from a record's view field, from its third character to its first blank.
std::string adm_view_name(std::string_view view_field);

// True when any record names `view` as its data view or screen (any access name).
bool adm_names_view(const std::vector<AdmRecord>& records, std::string_view view);

// True when `access` has the right AL on master view `view` ("B:BOOKS"): a
// record whose data view and screen are both the view.
bool adm_master_with_all_rights(const std::vector<AdmRecord>& records, std::string_view access, std::string_view view);

}  // namespace zel
