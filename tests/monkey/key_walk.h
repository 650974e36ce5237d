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

// Where a walk starts and what it mostly types: data entry on a view; the
// query and selection menus (reached from the entry menu with S or X, or
// from the view menu with 2 or 3) with their codes, field numbers, queries
// sound and broken, the printer prompt, F1 to F4 and the note pad; or one
// of the top menu's choices 1 to 7, then a mix of both.
enum class WalkKind { entry, ask, top };

// A walk of `steps` pieces of script (each a few keys); joined they are the
// script, without the keys that leave. The same seed and kind give the same
// walk.
std::vector<std::string> key_walk(std::uint64_t seed, int steps, WalkKind kind = WalkKind::entry);

std::string join(const std::vector<std::string>& pieces);

}  // namespace zel
