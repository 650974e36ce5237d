#pragma once
// Key scripts a wandering user might type, made from a seed: the access
// names, the menu codes of the menus zel shows, field numbers, view names
// (right and wrong), text, digits, dates, queries, function and editing
// keys, Esc, Enter and the note pad, in runs of a few keys at a time.

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// The keys that leave every program and end zel at the top menu from
// wherever a walk stopped: F3 leaves each dialog and program, a pause takes
// it as any key, and 8 ends the top menu.
extern const char* const kLeaveZel;

// A walk of `steps` pieces of script (each a few keys); joined they are the
// script, without the keys that leave.
std::vector<std::string> key_walk(std::uint64_t seed, int steps);

std::string join(const std::vector<std::string>& pieces);

}  // namespace zel
