#pragma once
// Registers every program of zel with the host: the five programs of the
// system and the programs around them.

namespace zel {
class Host;
void register_programs(Host& host);
}  // namespace zel
