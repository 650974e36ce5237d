#pragma once
// Files that the programs around the system write whole or not at all: the
// new text goes to a file beside the old one (its name + "$") and is then
// renamed over it, so that a reader sees the old file or the new one, never
// a part of either.

#include <string_view>

#include "platform/file_slots.h"

namespace zel {

class Host;

// The slot the tools write and read their own files on; no program of the
// system uses it.
constexpr int kToolsSlot = 12;

// Writes `bytes` as the file `name` (as the drives name it: "C:SCREEN.ADM").
// On a failure the old file is left as it was, the file beside it removed,
// and the failure returned.
FileError write_whole_file(Host& host, std::string_view name, std::string_view bytes);

// The whole of a file as bytes; not_found when there is none.
FileError read_whole_file(Host& host, std::string_view name, std::string& out);

}  // namespace zel
