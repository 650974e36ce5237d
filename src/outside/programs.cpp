#include "outside/programs.h"

#include "shared/host.h"

namespace zel {

void register_programs(Host& host) {
  (void)host;
}

}  // namespace zel
