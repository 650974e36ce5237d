#pragma once
// The texts the zel command prints about itself: the help page of
// `zel --help`, the line of `zel --version` and the line that follows a
// usage error.

#include <string>

namespace zel {

// "zel 1.0.0" and, when built from a git checkout, " (git 3f2a9c1d07be)".
std::string version_text();

// The whole help page, ending with a line end: the options a line each, the
// jobs, how to start on the demo home and how to quit, the keys that matter
// first, the exit statuses.
std::string help_text();

// The line printed after the message of a usage error.
constexpr const char* kSeeHelp = "zel: run zel --help for the options";

}  // namespace zel
