#pragma once
// A stand-in for a program that is not built yet: it says so in the message
// area, waits for a key and hands back to ZELTOP, or to ZELHUB when a view's
// files are still open, so that nothing of the view stays in memory only.

#include <string>

#include "shared/host.h"

namespace zel {

ProgramFactory placeholder(std::string name);

}  // namespace zel
