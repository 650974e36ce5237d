#pragma once
// The signals that ask zel to end (SIGTERM, SIGHUP, SIGINT). They are only
// remembered when they come; the keyboard, terminal or key script alike,
// ends zel at its next wait for a key by raising EndAsked, so that zel ends
// between two keys and the open view is written back first.

#include "platform/keyboard.h"

namespace zel {

// Installs the handlers. With `interrupt_waits` a waiting system call
// returns at once when a signal comes (the terminal's wait for a key);
// otherwise it is resumed (a key script never waits for the user, and a
// write in progress is not cut short).
void catch_end_signals(bool interrupt_waits);

// The signal that asked zel to end; 0 while none has.
int end_signal();

// Raised at a wait for a key once a signal has asked zel to end.
struct EndAsked : KeysEnded {
  explicit EndAsked(int signal_number);
  int signal_number;
};

}  // namespace zel
