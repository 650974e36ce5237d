#pragma once
// A stand-in for a program that is not built yet: it says what is not
// available in the message area (in the user's words, not the program's
// name), waits for a key and hands back to ZELTOP, or to ZELHUB when a
// view's files are still open, so that nothing of the view stays in memory
// only.

#include <string>

#include "shared/state/host.h"

namespace zel {

ProgramFactory placeholder(std::string message);

}  // namespace zel
