/*
 * Both dialogs return at once, F1 and 0, and draw nothing.
 */
#include "ask/sub_dialogs.h"

#include "shared/line_editor.h"

namespace zel {

int show_selections(Host&) { return key_code::kF1; }

int enter_update_values(Host&, bool) { return 0; }

}  // namespace zel
