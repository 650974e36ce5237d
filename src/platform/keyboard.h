#pragma once
// Key events as a PC keyboard of the 80-column era gave them: an ordinary
// character, or an extended key with its scan code. A keyboard backend (the
// terminal or a key script) delivers them; the screen is shown to the user
// whenever a key is waited for. Every key the user typed is delivered once,
// in the order typed, however far ahead of the prompts it was typed.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

namespace zel {

class Screen;

struct Key {
  bool extended = false;
  std::uint8_t ch = 0;    // the 8-bit character of an ordinary key
  std::uint8_t scan = 0;  // the scan code of an extended key

  static Key character(std::uint8_t c) { return Key{false, c, 0}; }
  static Key ext(std::uint8_t s) { return Key{true, 0, s}; }
  bool operator==(const Key&) const = default;
};

// Scan codes of the extended keys.
namespace scan {
constexpr std::uint8_t F1 = 59;  // F1 .. F10 are 59 .. 68
constexpr std::uint8_t F10 = 68;
constexpr std::uint8_t Home = 71;
constexpr std::uint8_t Up = 72;
constexpr std::uint8_t PgUp = 73;
constexpr std::uint8_t Left = 75;
constexpr std::uint8_t Right = 77;
constexpr std::uint8_t End = 79;
constexpr std::uint8_t Down = 80;
constexpr std::uint8_t PgDn = 81;
constexpr std::uint8_t Ins = 82;
constexpr std::uint8_t Del = 83;
constexpr std::uint8_t AltF1 = 104;  // Alt-F1 .. Alt-F10 are 104 .. 113
constexpr std::uint8_t AltF4 = 107;  // the note-pad key
constexpr std::uint8_t Alt1 = 120;   // Alt-1 .. Alt-9, Alt-0 are 120 .. 129
// The scan code of Alt with a letter ('A' .. 'Z'); 0 for anything else.
std::uint8_t alt_letter(char letter);
// The scan code of Alt with a digit ('0' .. '9'); 0 for anything else.
std::uint8_t alt_digit(char digit);
}  // namespace scan

// Ordinary key characters with a name.
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEsc = 27;
// Ctrl with a letter gives the letter's place in the alphabet (Ctrl-K is 11).
constexpr std::uint8_t kCtrlK = 11;

// Raised when no key can come any more while zel waits for one: the
// programs are between two operations, so what they hold is consistent.
struct KeysEnded : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A key script that is used up.
struct KeysExhausted : KeysEnded {
  KeysExhausted() : KeysEnded("the key script is used up") {}
};
// A terminal that was hung up or closed.
struct TerminalClosed : KeysEnded {
  TerminalClosed() : KeysEnded("the terminal was closed") {}
};

// Which keys a caller looks for.
using KeyWanted = std::function<bool(const Key&)>;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Shows the screen and waits for the next key.
  virtual Key wait(const Screen& screen) = 0;
  // Without waiting: takes out the first key typed ahead that `wanted`
  // accepts (a long run looks for the keys that stop it); the other keys
  // typed ahead stay, in order, for the prompts that follow.
  virtual std::optional<Key> poll(const Screen& screen, const KeyWanted& wanted) = 0;
  // Shows the screen without waiting (before a long piece of work).
  virtual void show(const Screen& screen) = 0;
};

}  // namespace zel
