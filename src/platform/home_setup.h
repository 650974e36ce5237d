#pragma once
// The home directory of a run, before any program works in it: whether it
// can be used, making it (and its lock), and the copy of the demo home a
// new home starts from. Each step reports the real cause of a refusal in
// one line ("the home DIR is not a directory"), so that zel can end with
// it before it has created anything.

#include <filesystem>
#include <string>

#include "platform/home_lock.h"

namespace zel {

// Why `home` cannot be used, or nothing when it can: it is a directory
// that zel may write in, with every file and directory in it writable
// too, or it is missing and can be made as a copy of `demo`, which then
// must be there. Nothing is created or changed.
std::string home_problem(const std::filesystem::path& home, const std::filesystem::path& demo);

// Makes the home directory (and its parents) and takes its lock, so that
// no other zel works on it, nor copies the demo home into it, meanwhile.
bool lock_home(const std::filesystem::path& home, HomeLock& lock, std::string& error);

// An empty home (nothing but its lock file) becomes a copy of the demo
// home's directories and files, every one of them writable by its owner.
bool prepare_home(const std::filesystem::path& home, const std::filesystem::path& demo, std::string& error);

// A path as a message shows it: whole when it is short, else its start and
// end around "...", so that a message stays one readable line.
std::string shown_path(const std::filesystem::path& path);

}  // namespace zel
