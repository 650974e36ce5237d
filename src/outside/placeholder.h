#pragma once
// A stand-in for a program that is not built yet: it says so in the message
// area, waits for a key and hands back to ZELTOP.

#include <string>

#include "shared/host.h"

namespace zel {

ProgramFactory placeholder(std::string name);

}  // namespace zel
