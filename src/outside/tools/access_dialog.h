#pragma once
// Access names, managed by an administrator: the list of every access name
// (from the access file and "SCREEN.ADM") with its mark, its password mark
// and its number of views; adding one (with an optional password),
// removing one with its rights, giving an access name a view with the
// right AL, UP or BR (a record of "SCREEN.ADM"), and setting or clearing a
// password.

namespace zel {

class Host;

// Runs the dialog until the user goes back. An access name that is not
// marked as an administrator is refused with a message.
void manage_access_names(Host& host);

}  // namespace zel
