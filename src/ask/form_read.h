#pragma once
// ZELASK's form choice: the form name prompt of the output menu and the
// reading of the form into the form item table, with its checks against
// the open view.

#include "ask/dialog_hooks.h"

namespace zel {

class Host;

// The form name prompt: F1 back to the output menu, F2 / F3 leave,
// kEnter a form was read and accepted.
int form_name_prompt(Host& host, const DialogHooks& hooks);

// Reads the form named by frm_name without a word (report procedures);
// false when no form was read.
bool read_form_quietly(Host& host);

}  // namespace zel
