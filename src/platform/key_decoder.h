#pragma once
// Turns what a terminal delivers (typed Unicode characters and the keys the
// terminal library recognised) into the key events of the PC keyboard.
// Terminals send Esc before a key held with Alt, and many swallow function
// keys, so Esc starts a two-key sequence:
//   Esc 1 .. 9, 0    F1 .. F10
//   Esc N (or n)     the note-pad key (Alt-F4)
//   Esc letter       Alt with that letter
//   Esc F1 .. F10    Alt-F1 .. Alt-F10
//   Esc Esc          Esc
// An Esc followed by nothing within kEscWaitMs is Esc; an Esc followed by
// any other key is Esc and then that key. Nothing here touches the terminal,
// so the whole translation can be tested as a table.

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/keyboard.h"

namespace zel {

// A key the terminal library names.
enum class TermKey : std::uint8_t {
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Enter, Backspace, BackTab,
  Function,     // F1 .. F10, with its number
  AltFunction,  // Alt-F1 .. Alt-F10, with its number
};

// One piece of terminal input: a typed character or a named key.
struct TermInput {
  bool named = false;
  char32_t ch = 0;  // the typed character when not named
  TermKey key = TermKey::Up;
  int number = 0;  // 1 .. 10 for Function and AltFunction

  static TermInput character(char32_t c) { return TermInput{false, c, TermKey::Up, 0}; }
  static TermInput of(TermKey k, int n = 0) { return TermInput{true, 0, k, n}; }
};

class KeyDecoder {
 public:
  // How long an Esc waits for the key that completes it.
  static constexpr std::int64_t kEscWaitMs = 1000;

  // Takes one piece of input that arrived at `now_ms` (a steady clock).
  void feed(const TermInput& in, std::int64_t now_ms);
  // Called when no input came: a waiting Esc whose time is up becomes Esc.
  void tick(std::int64_t now_ms);
  // How long the caller may wait for input before it must call tick();
  // nothing when no Esc is waiting.
  std::optional<std::int64_t> wait_ms(std::int64_t now_ms) const;

  // The next decoded key, oldest first.
  std::optional<Key> next();
  // Takes out the oldest decoded key that `wanted` accepts; the others stay
  // in order.
  std::optional<Key> take(const KeyWanted& wanted);
  // Forgets the decoded keys and a waiting Esc (keys typed ahead).
  void clear();

 private:
  void plain(const TermInput& in, std::int64_t now_ms);
  void after_esc(const TermInput& in, std::int64_t now_ms);

  std::deque<Key> out_;
  std::optional<std::int64_t> esc_since_;
};

}  // namespace zel
