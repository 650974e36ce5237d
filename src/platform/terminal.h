#pragma once
// The terminal keyboard and display on ncurses: renders the screen model on
// a real terminal (the 8-bit characters through the code page, colours where
// the terminal has them, a monochrome rendering otherwise) and turns
// terminal input into key events. Keys that desktops swallow are reachable
// through Esc: Esc then 1 .. 9, 0 gives F1 .. F10, Esc then N the note-pad
// key (Alt-F4), Esc then another letter or digit Alt with it, Esc Esc Esc.
// This is the only file that knows ncurses.

#include <memory>
#include <string>

#include "platform/keyboard.h"

namespace zel {

class Terminal : public Keyboard {
 public:
  // Whether zel can take over the terminal: standard input and output are
  // a terminal of at least 80 x 25 whose type is known and can move the
  // cursor. Nothing on the terminal changes; false with `error` set.
  static bool usable(std::string& error);
  // Takes over the terminal; nothing (with `error` set) when it is not
  // usable.
  static std::unique_ptr<Terminal> open(std::string& error);
  ~Terminal() override;

  // Throws TerminalClosed when the terminal has gone, EndAsked when a signal
  // asked zel to end (end_signals.h).
  Key wait(const Screen& screen) override;
  std::optional<Key> poll(const Screen& screen, const KeyWanted& wanted) override;
  void show(const Screen& screen) override;

 private:
  struct Token {};  // only open() makes a Terminal

 public:
  explicit Terminal(Token);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zel
