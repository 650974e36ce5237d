#pragma once
// Asking for a password: what is typed shows as "*", is taken as typed
// (neither translated nor put into capitals) and is kept nowhere but in the
// caller's string.

#include <functional>
#include <string>

namespace zel {

class Host;

// Reads up to `width` characters at the cursor. Returns the key code that
// ended input: Enter (20), F1 to F3 (5 to 7) or F4 (11, help).
int read_password(Host& host, std::string& out, int width);

// ZELTOP after the access name: when start_access has a password in the
// access file, "ENTER PASSWORD =>" is asked until the right one is typed.
// A wrong one gives "241-WRONG PASSWORD" (Enter alone asks again and is no
// try); the third wrong one, or an access
// file that cannot be read, ends zel (status 1); F1 to F3 end it too
// (status 0). `redraw` draws the caller's screen again after help.
void ask_login_password(Host& host, const std::function<void(Host&)>& redraw);

}  // namespace zel
