#pragma once
// Reads the files of a master view of a home back with the shared file
// routines and lists what is inconsistent: a control file that cannot be
// read or whose group table does not hold, ids that are not exactly
// 1 .. last_id, a chain out of key order, or an entry whose data record
// does not hold the entry's text. An empty list means the file set is sound.

#include <filesystem>
#include <string>
#include <vector>

namespace zel {

std::vector<std::string> view_problems(const std::filesystem::path& home, const std::string& view);

// The same for the own index of an alternate screen of the master view:
// ALT.INS with ALT.CTS, ordered by the master field whose label the
// alternate's first stored field has.
std::vector<std::string> alternate_index_problems(const std::filesystem::path& home, const std::string& view,
                                                  const std::string& alternate);

}  // namespace zel
