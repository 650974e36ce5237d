#pragma once
// Writing a designed view: its screen file NAME.SCR, its empty data,
// index and control files, and its record in "SCREEN.ADM" for the current
// access name with the right AL. The set is written whole or not at all:
// each file goes beside its place and is renamed over it, and a failure
// removes what this write made, so the home is as it was before.

#include <string>
#include <string_view>
#include <vector>

#include "outside/tools/painted_view.h"

namespace zel {

class Host;

// The stored names of the view's files ("B:BOOKS.SCR" ...), in the order
// they are written.
std::vector<std::string> view_file_names(char drive, std::string_view name);

// True when the name is taken: by any record of "SCREEN.ADM" (of any
// access name) or by a file of the view's names on the drive.
bool view_name_in_use(Host& host, char drive, std::string_view name);

// Writes the view; on a failure shows "05-CANNOT STORE ..." and returns false.
bool write_new_view(Host& host, char drive, std::string_view name, const std::vector<PaintedField>& fields,
                    std::string_view description);

// Hands the written view to ZELHUB (code 160) to be opened at once for data
// entry, as the data entry of the top menu opens it. Never returns.
[[noreturn]] void open_for_data_entry(Host& host, char drive, std::string_view name);

}  // namespace zel
