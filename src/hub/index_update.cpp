#include "hub/index_update.h"

namespace zel {

// The demo views have no other indexes yet; the update from the log is
// built with the alternate indexes.
void update_other_indexes(Host&) {}

}  // namespace zel
