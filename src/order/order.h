#pragma once
// ZELORDER, the program between choosing what to report and printing it:
// the output and list type menus, copies, the start key, the sort of the
// qualifying records into the sort work files, and the hand-over to
// ZELPRINT; also the entries of the help menu and the file browser.

namespace zel {

class Host;

// Adds the program "ZELORDER" to the host.
void register_order(Host& host);

}  // namespace zel
